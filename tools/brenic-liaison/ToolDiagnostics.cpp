/*
 * Writes the messages of one input through m_out, which points at the error stream or, after
 * hold(), at a buffer. attach() gives the liaison callbacks that come back to present() and
 * quote() during the parse. They capture `this`, so the object must stay in place for as long as
 * the liaison may call them. The system id read at construction decides whether a message is shown
 * under the input's name.
 */
#include "tools/brenic-liaison/ToolDiagnostics.hpp"

#include "platform/brenic/SAXParseException.hpp"

namespace {

// The system id the library gives standard input.
const char s_stdinId[] = "stdin";

const char* severityName(ToolParserLiaison::Severity severity) {
    switch (severity) {
        case ToolParserLiaison::Severity::Warning:
            return "warning";
        case ToolParserLiaison::Severity::Error:
            return "error";
        case ToolParserLiaison::Severity::FatalError:
            return "fatal error";
    }
    return "";
}

std::string plural(unsigned long n, const char* word) {
    return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

}  // namespace

// m_excerpts is built from m_systemId, so m_systemId must stay declared before it. Standard input
// can be quoted only from the text that ToolInput kept.
ToolDiagnostics::ToolDiagnostics(const ToolOptions& options, const ToolInput& input,
                                 std::ostream& err)
    : m_options(options),
      m_input(input),
      m_err(err),
      m_out(&err),
      m_systemId(input.systemId()),
      m_excerpts(input.fromStdin ? SourceExcerpt::ofText(s_stdinId, input.text)
                                 : SourceExcerpt::ofFile(m_systemId, input.name)) {}

void ToolDiagnostics::attach(ToolParserLiaison& liaison) {
    const bool check = m_options.command == ToolCommand::Check;
    if (m_options.messageFormat == ToolMessageFormat::Classic && !check) {
        // The liaison's own delivery.
        return;
    }
    // check comes here in the classic form too, so that its messages go through m_out and can be
    // held.
    liaison.setPresenter(
        [this](ToolParserLiaison::Severity severity, const SAXParseException& exception) {
            present(severity, exception);
        });
    if (check) {
        liaison.setFollower([this](const SAXParseException& exception) { quote(exception); });
    }
}

// A default line reads "a.xml:3:7: error: ..."; a column is written only after a line number, as
// it means nothing alone.
void ToolDiagnostics::present(ToolParserLiaison::Severity severity,
                              const SAXParseException& exception) {
    if (m_options.messageFormat == ToolMessageFormat::Classic) {
        *m_out << ToolParserLiaison::classicMessage(severity, exception) << '\n';
        return;
    }
    const DOMChar* const id = exception.getSystemId();
    const std::string systemId = id != nullptr ? OvrinDOMString(id).toUTF8() : std::string();
    *m_out << (systemId == m_systemId ? m_input.name
               : systemId.empty()     ? std::string("<unknown>")
                                      : systemId);
    if (exception.getLineNumber() > 0) {
        *m_out << ':' << exception.getLineNumber();
        if (exception.getColumnNumber() > 0) {
            *m_out << ':' << exception.getColumnNumber();
        }
    }
    *m_out << ": " << severityName(severity) << ": "
           << OvrinDOMString(exception.getMessage()).toUTF8() << '\n';
}

// Writes to m_out like present(), so a held message and its excerpt stay together. Without a
// system id nothing is quoted.
void ToolDiagnostics::quote(const SAXParseException& exception) {
    const DOMChar* const id = exception.getSystemId();
    std::string source;
    std::string caret;
    if (id != nullptr && m_excerpts.excerpt(OvrinDOMString(id).toUTF8(), exception.getLineNumber(),
                                            exception.getColumnNumber(), source, caret)) {
        *m_out << source << '\n' << caret << '\n';
    }
}

// Goes to m_err directly, even while messages are held, because there was no parse whose messages
// could be discarded.
void ToolDiagnostics::cannotRead() {
    if (m_options.messageFormat == ToolMessageFormat::Classic) {
        m_err << (m_options.command == ToolCommand::Check ? "" : "\n") << "Fatal Error at (file "
              << m_input.name << ", line 0, column 0): cannot open: " << m_input.problem << '\n';
        return;
    }
    m_err << m_input.name << ": fatal error: cannot open: " << m_input.problem << '\n';
}

// The null case gives "0 warnings, 0 errors, 1 fatal error", in the same form as a real parse.
std::string ToolDiagnostics::counts(const ToolParserLiaison* liaison) {
    if (liaison == nullptr) {
        return plural(0, "warning") + ", " + plural(0, "error") + ", " + plural(1, "fatal error");
    }
    return plural(liaison->getWarningCount(), "warning") + ", " +
           plural(liaison->getErrorCount(), "error") + ", " +
           plural(liaison->getFatalErrorCount(), "fatal error");
}

void ToolDiagnostics::leftOut(const ToolParserLiaison& liaison) {
    if (liaison.getLeftOutCount() > 0) {
        *m_out << plural(liaison.getLeftOutCount(), "more message") << " left out (--max-messages "
               << m_options.maxMessages << ")\n";
    }
}

void ToolDiagnostics::hold() {
    m_out = &m_held;
}

// discard() then empties the buffer and points m_out back at m_err. Without a preceding hold() the
// buffer is empty and nothing is written.
void ToolDiagnostics::release() {
    m_err << m_held.str();
    discard();
}

void ToolDiagnostics::discard() {
    m_held.str(std::string());
    m_out = &m_err;
}
