#pragma once

// DeclarationScanner: where the parameter entity references of one DTD text
// (an external subset, an external parameter entity, an internal parameter
// entity's replacement text) stand in the grammar of markup declarations.
//
// The text is read forward from its start, as the parser reads it: between
// declarations (blanks, references, comments, processing instructions, the
// text declaration, conditional sections) and inside a markup declaration
// (from "<!" and a keyword to the '>' outside literals). A reference in a
// literal is skipped: the parser expands those of an entity's literal value
// in a state of its own, and the others not at all. A conditional section
// whose keyword is a reference is read as the keyword's replacement text
// says (INCLUDE: its content is read between declarations; IGNORE: skipped
// up to its end, nested sections counted, as the parser does).
//
// next() gives the place of each reference in turn, named as the parser
// names the one it expands; a text that breaks the grammar, or a reference
// of another name than the parser's, makes that place and every later one
// Unknown. References in an IGNORE section are never asked for, and none is
// asked for twice, so the parser's references and the scanner's stay in
// step.
//
// Thread contract: a plain value; one thread at a time.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace brenic_internal {

class DeclarationScanner final {
public:
    enum class Place : unsigned char {
        BetweenDeclarations,  // where a markup declaration may start (a DeclSep)
        InDeclaration,        // inside a declaration or a conditional section's keyword
        Unknown,              // the text does not read as DTD text up to here
        // In a literal, where the parser expands references in a state of its
        // own (never given by next(): the parser's state tells it).
        InLiteral
    };

    // The replacement text of the parameter entity `name` as declared now;
    // false when it has none to read (undeclared, external).
    using EntityText = std::function<bool(const std::string& name, std::string& text)>;

    // `text` is UTF-8. `betweenDeclarations`: whether it starts where a
    // declaration may (false for the text of a reference inside one).
    DeclarationScanner(std::string text, bool betweenDeclarations);

    // The place of the next reference in the text, which the parser names
    // `name`. `entityText` gives a conditional section's keyword.
    Place next(const std::string& name, const EntityText& entityText);

    // Whether `text` is a sequence of complete markup declarations, with
    // blanks, references, comments, processing instructions and complete
    // conditional sections between them: what the replacement text of a
    // reference between declarations must be. A keyword that `entityText`
    // cannot give makes its section read as an ignored one.
    static bool isWholeDeclarations(const std::string& text, const EntityText& entityText);
    // Whether `text` can stand inside a markup declaration: it opens no
    // markup ('<' outside literals) and leaves no literal open. (It may end
    // the declaration: the parser then reads on between declarations while
    // the scanner of the enclosing text does not, so that its next reference
    // is refused, or the parser meets the rest of the declaration between
    // declarations, a fatal error.)
    static bool isDeclarationPart(const std::string& text);

    // The encoding that the XML or text declaration at the start of `text`
    // names, and the offset of the quote before it; false when it names
    // none.
    static bool declaredEncoding(const std::string& text, std::string& name, std::size_t& quote);

    // The UTF-8 text of an external entity's bytes, as the parser decodes
    // it: UTF-8 (with or without a byte order mark), UTF-16 (from its byte
    // order mark or the first characters), or an encoding that keeps ASCII
    // as it is (US-ASCII, ISO-8859-n, Windows code pages) when its text
    // declaration or `declaredEncoding` names one, bytes above 0x7F then
    // standing for characters that are never markup. False for any other
    // encoding, and for UTF-16 that does not decode.
    static bool decode(const unsigned char* bytes, std::size_t length,
                       const std::string& declaredEncoding, std::string& out);

private:
    enum class State : unsigned char { Between, Declaration, Keyword, Broken };
    struct Reference {
        std::string name;
        Place place = Place::Unknown;
    };

    // Reads on to the next reference; false at the end of the text or when
    // the text breaks the grammar (m_state is then Broken).
    bool advance(Reference& found, const EntityText& entityText);
    bool readBetween(Reference& found);
    bool readDeclaration(Reference& found);
    bool readKeyword(Reference& found, const EntityText& entityText);
    // The name of the reference at m_pos ('%' there) and past its ';'; false
    // when none stands there.
    bool readReference(std::string& name);
    // Past the text `close` ends, from m_pos; false when it never ends.
    bool skipPast(const char* close);
    // Enters a conditional section after its '[' (false: no reference
    // read).
    bool openSection(const std::string& keyword);
    // Past an ignored section's content, from m_pos after its '['.
    bool skipIgnored();
    bool fail();

    std::string m_text;
    std::size_t m_pos = 0;
    State m_state;
    // INCLUDE sections open.
    std::size_t m_sections = 0;
    // The keyword of the conditional section being opened: a word written,
    // or the names of the references it was made of.
    std::string m_keyword;
    std::vector<std::string> m_keywordReferences;
    // Whether a keyword that cannot be looked up makes a section ignored
    // (isWholeDeclarations) rather than the text Unknown.
    bool m_lenient = false;
};

}  // namespace brenic_internal
