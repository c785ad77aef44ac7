-- Run by the headless DAW (ardour7-lua): a new session in GRINDLE_SESSION with the LV2 plug-in
-- GRINDLE_LV2_URI on a track; its parameters set through Ardour's own controls to the values in
-- GRINDLE_VALUES ("Pre Gain=4.5;Gain=0.3", by name), the session saved, closed and opened again.
-- Prints what Ardour's controls of the parameters read on the new instance, after setting and
-- after reopening, one line each: "ardour: <moment>: <name>=<value>; ...".
local uri = assert(os.getenv("GRINDLE_LV2_URI"))
local folder = assert(os.getenv("GRINDLE_SESSION"))
local wanted = {}
for name, value in string.gmatch(assert(os.getenv("GRINDLE_VALUES")), "([^=;]+)=([^;]+)") do
    wanted[name] = tonumber(value)
end

-- The parameters are LV2 properties, not ports: Ardour gives them controls of the type that
-- follows PluginAutomation, which its Lua bindings leave unnamed.
local propertyType = ARDOUR.AutomationType.PluginAutomation + 1

local function controls(insert)
    local found = {}
    local automatable = insert:to_automatable()
    for parameter in automatable:all_automatable_params():iter() do
        if parameter:type() == propertyType then
            local control = automatable:automation_control(parameter, false)
            found[control:desc().label] = control
        end
    end
    return found
end

local function report(moment, insert)
    local names, line = {}, {}
    for name in pairs(controls(insert)) do table.insert(names, name) end
    table.sort(names)
    for _, name in ipairs(names) do
        table.insert(line, string.format("%s=%g", name, controls(insert)[name]:get_value()))
    end
    print(string.format("ardour: %s: %s", moment, table.concat(line, "; ")))
end

AudioEngine:set_backend("None (Dummy)", "", "")
assert(create_session(folder, "values", 48000), "no session")
local track = Session:new_audio_track(1, 2, nil, 1, "Guitar", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local insert = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not insert:isnil(), "Ardour cannot load <" .. uri .. ">")
assert(track:add_processor_by_index(insert, 0, nil, true) == 0, "Ardour cannot insert the plug-in")
ARDOUR.LuaAPI.usleep(500000)
report("new instance", insert)

for name, value in pairs(wanted) do
    local control = assert(controls(insert)[name], "Ardour has no control named " .. name)
    control:set_value(value, PBD.GroupControlDisposition.NoGroup)
end
-- The values reach the plug-in in the engine's next cycles.
ARDOUR.LuaAPI.usleep(500000)
report("set", insert)
Session:save_state("", false, false, false, false, false)
close_session()

assert(load_session(folder, "values"), "Ardour cannot open the session again")
ARDOUR.LuaAPI.usleep(500000)
report("reopened", Session:route_by_name("Guitar"):nth_plugin(0))
close_session()
quit()
