-- Run by the headless DAW (ardour7-lua): a new session with one mono track fed a 1 kHz sine at
-- -18 dBFS by Ardour's own generator, the LV2 plug-in GRINDLE_LV2_URI inserted after it, the
-- latency Ardour reads from it, and the track's output meters read with the plug-in running and
-- with it switched off. The engine's own test inputs are tuned at random, so their level is not.
local uri = assert(os.getenv("GRINDLE_LV2_URI"))
local folder = assert(os.getenv("GRINDLE_SESSION"))
-- What the plug-in reports to a host of its own at this rate (grindle-render through the LV2).
local expected = assert(tonumber(os.getenv("GRINDLE_LATENCY")))

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend:set_device_name("Silence") == 0, "no silent input in the engine")
assert(create_session(folder, "check", 48000), "no session")

local track = Session:new_audio_track(1, 2, nil, 1, "Guitar", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local sine = ARDOUR.LuaAPI.new_luaproc(Session, "SinGen")
assert(not sine:isnil(), "Ardour has no sine generator")
assert(ARDOUR.LuaAPI.set_processor_param(sine, 0, 1000), "cannot tune the sine")
assert(ARDOUR.LuaAPI.set_processor_param(sine, 1, -18), "cannot set the sine's level")
assert(track:add_processor_by_index(sine, 0, nil, true) == 0, "Ardour cannot insert the sine")
local insert = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not insert:isnil(), "Ardour cannot load <" .. uri .. ">")
assert(track:add_processor_by_index(insert, 1, nil, true) == 0, "Ardour cannot insert the plug-in")
local plugin = insert:to_insert():plugin(0)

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
-- The plug-in reports its latency only while it runs.
local latency = insert:to_insert():signal_latency()
insert:deactivate()
local off = level()
print(string.format("ardour: %s on a mono track at 48000 Hz: latency %d samples, output %.2f dBFS "
                    .. "running, %.2f dBFS switched off", plugin:name(), latency, running, off))
close_session()
if not (latency == expected and running > -40 and math.abs(off + 18) < 0.1
        and math.abs(running - off) > 0.1) then
    print("ardour: the sine did not arrive at -18 dBFS, the plug-in did not run or left it "
          .. "unchanged, or Ardour read a latency other than " .. expected)
    os.exit(1)
end
quit()
