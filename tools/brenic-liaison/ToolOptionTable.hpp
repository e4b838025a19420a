#pragma once

// ToolOptionTable: every option of the tool in one table: its name, the
// name of its value (none for a switch), the commands it applies to, its
// help text and how its value is read into ToolOptions. A new option is one
// more row; a new command one more bit and its rows.
//
// Thread-safety: constant data and plain functions.

#include <ostream>
#include <string>

#include "tools/brenic-liaison/ToolCommandLine.hpp"

// The commands an option applies to, one bit per ToolCommand.
using ToolCommandSet = unsigned int;

constexpr ToolCommandSet toolCommandBit(ToolCommand command) {
    return 1u << static_cast<unsigned int>(command);
}

struct ToolOptionRule {
    const char* name;
    // The value as the help text names it; null for an option without one.
    const char* value;
    ToolCommandSet commands;
    // Lines of help, separated by '\n'.
    const char* help;
    // Reads `value` into `options`; "" on success, else the problem.
    std::string (*apply)(const std::string& value, ToolOptions& options);
};

struct ToolCommandRule {
    ToolCommand command;
    const char* name;
    // Lines of description, separated by '\n'.
    const char* help;
};

class ToolOptionTable {
public:
    // The rule of the option "--`name`", or null.
    static const ToolOptionRule* find(const std::string& name);
    // The command named `name`; false when there is none.
    static bool command(const std::string& name, ToolCommand& command);
    static const char* commandName(ToolCommand command);
    // "outline, canonical and stats".
    static std::string commandList(ToolCommandSet commands);

    // The commands, each with its description and its options.
    static void printCommands(std::ostream& out);
    // The options that apply to some but not all of `commands`, then those
    // that apply to every command (under a heading, when `commands` is all
    // of them).
    static void printOptions(std::ostream& out, ToolCommandSet commands);

    static const ToolCommandSet s_allCommands;
};
