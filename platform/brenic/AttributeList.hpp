#pragma once

// AttributeList: the attributes of one start tag, as DocumentHandler
// receives them.
//
// Index from 0 to getLength() - 1, in the order the tag writes them,
// followed by the attributes that only a DTD default supplies. Names are the
// qualified names as written. getType gives the declared type as its DTD
// keyword ("CDATA", "ID", "IDREF", "IDREFS", "ENTITY", "ENTITIES", "NMTOKEN",
// "NMTOKENS", "NOTATION", or "ENUMERATION" for a list of names), and "CDATA"
// for an undeclared attribute. Values are normalised as the type requires.
// An index past the end or an unknown name gives null.
//
// Ownership: the list and its strings belong to the parser and are valid
// only during the startElement call that receives them.

#include <cstddef>

#include "platform/brenic/BrenicDefs.hpp"

class BRENIC_EXPORT AttributeList {
public:
    virtual ~AttributeList();

    virtual std::size_t getLength() const = 0;
    virtual const DOMChar* getName(std::size_t index) const = 0;
    virtual const DOMChar* getType(std::size_t index) const = 0;
    virtual const DOMChar* getValue(std::size_t index) const = 0;
    virtual const DOMChar* getType(const DOMChar* name) const = 0;
    virtual const DOMChar* getValue(const DOMChar* name) const = 0;
    // Whether the attribute is written in the tag (false: a DTD default).
    virtual bool isSpecified(std::size_t index) const = 0;

protected:
    AttributeList() = default;
    AttributeList(const AttributeList&) = default;
    AttributeList& operator=(const AttributeList&) = default;
};
