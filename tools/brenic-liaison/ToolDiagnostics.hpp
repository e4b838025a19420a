#pragma once

// ToolDiagnostics: how the tool writes the messages of one input's parse,
// all on standard error (the results and check's verdict go to standard
// output).
//
// In the default form each message is one line
//   FILE:LINE:COLUMN: fatal error|error|warning: MESSAGE
// as compilers write them, so that editors, grep and CI parsers read them:
// FILE is the input as it was named on the command line ("-" for standard
// input) when the message is about the input itself, else the system id of
// the entity it is about (an external DTD subset, an external entity);
// LINE and COLUMN are left out when the parser gives none. In the classic
// form a message is the liaison's own line, "Fatal Error at (file PATH,
// line L, column C): MESSAGE", written as the liaison writes it (after an
// empty line), except for check, which writes it alone on its line. For
// check each message is followed by its source line and a caret under its
// column (SourceExcerpt), when the message is about the input itself.
//
// Thread-safety: one thread at a time.

#include <ostream>
#include <sstream>
#include <string>

#include "tools/brenic-liaison/SourceExcerpt.hpp"
#include "tools/brenic-liaison/ToolCommandLine.hpp"
#include "tools/brenic-liaison/ToolInput.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"

class ToolDiagnostics {
public:
    // `input` is borrowed for the life of the object.
    ToolDiagnostics(const ToolOptions& options, const ToolInput& input, std::ostream& err);

    // Makes `liaison` write its messages in the chosen form; check's
    // messages come with their source lines.
    void attach(ToolParserLiaison& liaison);

    // The message that says why the input cannot be read (input.problem).
    void cannotRead();

    // The line that stands for the warnings and errors --max-messages held
    // back, when there were any.
    void leftOut(const ToolParserLiaison& liaison);

    // "W warnings, E errors, F fatal errors" of the liaison's last parse;
    // a null liaison (no parse) counts the one fatal error of an input that
    // cannot be read.
    static std::string counts(const ToolParserLiaison* liaison);

    // From hold() on, the messages are kept in order instead of written,
    // until release() writes them or discard() drops them (check holds them
    // while it cannot yet tell whether the parse judges validity).
    void hold();
    void release();
    void discard();

private:
    void present(ToolParserLiaison::Severity severity, const SAXParseException& exception);
    void quote(const SAXParseException& exception);

    const ToolOptions& m_options;
    const ToolInput& m_input;
    std::ostream& m_err;
    // Where the messages go: m_err, or m_held while they are held.
    std::ostream* m_out;
    std::ostringstream m_held;
    std::string m_systemId;
    SourceExcerpt m_excerpts;
};
