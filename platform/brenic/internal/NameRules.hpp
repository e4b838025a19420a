#pragma once

// NameRules: the checks that DOM factories and setters make on names
// (XML 1.0 fifth edition names, namespace qualified names).

#include "platform/brenic/BrenicDefs.hpp"

#include <string_view>

struct NameRules {
    static bool isName(std::u16string_view name) noexcept;
    // A name without colons.
    static bool isNCName(std::u16string_view name) noexcept;
    // Throws INVALID_CHARACTER_ERR when `name` is not an XML name.
    static void checkName(std::u16string_view name);
    // The checks of createElementNS / createAttributeNS: INVALID_CHARACTER_ERR
    // for a qualified name that is not an XML name; NAMESPACE_ERR for a
    // malformed one, a prefix without namespace URI, the prefix "xml" with
    // another URI than the XML namespace, and (attributes) "xmlns" as prefix
    // or name with another URI than the xmlns namespace. Returns the prefix
    // length (0 without prefix).
    static std::size_t checkQualifiedName(std::u16string_view namespaceURI,
                                          std::u16string_view qualifiedName, bool attribute);

    static constexpr std::u16string_view kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";
    static constexpr std::u16string_view kXmlnsNamespace = u"http://www.w3.org/2000/xmlns/";
};
