/*
 * Parses the arguments after the program name, then either returns the parser's exit code or runs
 * the game.
 */
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const gemfall::CommandLine commandLine = gemfall::CommandLine::Parse(arguments);
    if (!commandLine.options) {
        return commandLine.exitCode;
    }
    return gemfall::RunGame(*commandLine.options, argv[0]);
}
