-- Run by the headless DAW (ardour7-lua). With GRINDLE_VALUES ("Pre Gain=4.5;Gain=0.3", by name):
-- a new session in GRINDLE_SESSION with the LV2 plug-in GRINDLE_LV2_URI on a track, its controls
-- set to those values, the session saved, closed and opened again. Without: the session already in
-- GRINDLE_SESSION opened and saved again. Prints what Ardour's controls of the plug-in read at each
-- moment, one line each: "ardour: <moment>: <name>=<value>; ...".
local uri = assert(os.getenv("GRINDLE_LV2_URI"))
local folder = assert(os.getenv("GRINDLE_SESSION"))
local values = os.getenv("GRINDLE_VALUES")

-- The plug-in's input control ports, by name.
local function controls(insert)
    local found = {}
    local automatable = insert:to_automatable()
    for parameter in automatable:all_automatable_params():iter() do
        if parameter:type() == ARDOUR.AutomationType.PluginAutomation then
            local control = automatable:automation_control(parameter, false)
            found[control:desc().label] = control
        end
    end
    return found
end

local function report(moment, insert)
    local found, names, line = controls(insert), {}, {}
    for name in pairs(found) do table.insert(names, name) end
    table.sort(names)
    for _, name in ipairs(names) do
        table.insert(line, string.format("%s=%.9g", name, found[name]:get_value()))
    end
    print(string.format("ardour: %s: %s", moment, table.concat(line, "; ")))
end

local function reopen(moment)
    assert(load_session(folder, "values"), "Ardour cannot open the session")
    ARDOUR.LuaAPI.usleep(500000)
    report(moment, Session:route_by_name("Guitar"):nth_plugin(0))
end

local function createSetAndReopen()
    assert(create_session(folder, "values", 48000), "no session")
    local track = Session:new_audio_track(1, 2, nil, 1, "Guitar",
                                          ARDOUR.PresentationInfo.max_order,
                                          ARDOUR.TrackMode.Normal, true):front()
    local insert = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
    assert(not insert:isnil(), "Ardour cannot load <" .. uri .. ">")
    assert(track:add_processor_by_index(insert, 0, nil, true) == 0,
           "Ardour cannot insert the plug-in")
    ARDOUR.LuaAPI.usleep(500000)
    report("new instance", insert)

    for name, value in string.gmatch(values, "([^=;]+)=([^;]+)") do
        local control = assert(controls(insert)[name], "Ardour has no control named " .. name)
        control:set_value(tonumber(value), PBD.GroupControlDisposition.NoGroup)
    end
    -- The values reach the plug-in in the engine's next cycles.
    ARDOUR.LuaAPI.usleep(500000)
    report("set", insert)
    Session:save_state("", false, false, false, false, false)
    close_session()
    reopen("reopened")
end

AudioEngine:set_backend("None (Dummy)", "", "")
if values == nil then
    reopen("opened")
    Session:save_state("", false, false, false, false, false)
else
    createSetAndReopen()
end
close_session()
quit()
