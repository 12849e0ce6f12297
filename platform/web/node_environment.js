// The Node build runs on the machine's own files: it takes the machine's
// environment too (HOME, XDG_DATA_HOME, BRAKKAL2_CARD, the locale), so that
// it finds and keeps its files where the native program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    for (var name in process.env) ENV[name] = process.env[name];
});
