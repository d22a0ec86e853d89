#pragma once

namespace clinic {

// Parses the command line, runs the game, returns the process exit code.
int RunApp(int argc, char** argv);

}  // namespace clinic
