-- Run by the headless DAW (ardour7-lua): a new session with one mono track fed by a sine from the
-- engine's test inputs, the LV2 plug-in GRINDLE_LV2_URI inserted on it, the latency Ardour reads
-- from it, and the track's output meters read with the plug-in running and with it switched off.
local uri = assert(os.getenv("GRINDLE_LV2_URI"))
local folder = assert(os.getenv("GRINDLE_SESSION"))

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend:set_device_name("Sine Wave") == 0, "no sine input in the engine")
assert(create_session(folder, "check", 48000), "no session")

local track = Session:new_audio_track(1, 2, nil, 1, "Guitar", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local insert = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not insert:isnil(), "Ardour cannot load <" .. uri .. ">")
assert(track:add_processor_by_index(insert, 0, nil, true) == 0, "Ardour cannot insert the plug-in")
local plugin = insert:to_insert():plugin(0)

local _, found = Session:engine():get_backend_ports("", ARDOUR.DataType("audio"),
    ARDOUR.PortFlags.IsOutput | ARDOUR.PortFlags.IsPhysical, C.StringVector())
track:input():audio(0):connect(found[4]:table()[1])
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput,
                                     PBD.GroupControlDisposition.NoGroup)

-- The loudest output channel over a second and a half, in dBFS.
local function level()
    ARDOUR.LuaAPI.usleep(1500000)
    local loudest = -math.huge
    for channel = 0, 1 do
        loudest = math.max(loudest, track:peak_meter():meter_level(channel, ARDOUR.MeterType.MeterPeak))
    end
    return loudest
end

local running = level()
-- The plug-in reports its latency only while it runs: 4 samples at 48000 Hz.
local latency = insert:to_insert():signal_latency()
insert:deactivate()
local off = level()
print(string.format("ardour: %s on a mono track at 48000 Hz: latency %d samples, output %.2f dBFS "
                    .. "running, %.2f dBFS switched off", plugin:name(), latency, running, off))
close_session()
if not (latency == 4 and running > -40 and off > -40 and math.abs(running - off) > 0.1) then
    print("ardour: the plug-in did not run, passed no audio, or left it unchanged")
    os.exit(1)
end
quit()
