#include "xslt/internal/OvrinXSLTCopyScopes.hpp"

#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"

#include <utility>

const std::vector<OvrinXSLTNamespaceBinding>& OvrinXSLTCopyScopes::enter(const OvrinNode& element) {
    const Entry* parent = nullptr;
    if (!m_entries.empty() && m_entries.back().element == element.getParentNode()) {
        parent = &m_entries.back();
    }
    // The entry is made aside and pushed last, so that nothing is left
    // entered when making it throws.
    Entry entry;
    entry.element = &element;
    if (parent == nullptr) {
        entry.own = OvrinXSLTNames::inScope(static_cast<const OvrinElement&>(element));
        return push(std::move(entry), nullptr);
    }
    // The element's own declarations, first for each prefix, then the
    // parent's bindings of the prefixes it does not declare (or undeclare):
    // the order and the content of the walk over all the ancestors.
    std::vector<OvrinDOMString> seen;
    const OvrinNamedNodeMap* attributes = element.getAttributes();
    const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        const OvrinNode* attribute = attributes->item(i);
        if (!OvrinXSLTNames::isNamespaceDeclaration(*attribute)) {
            continue;
        }
        const OvrinDOMString& name = attribute->getNodeName();
        OvrinDOMString prefix = name.length() > 5 ? OvrinDOMString(name, 6) : OvrinDOMString();
        bool shadowed = false;
        for (const OvrinDOMString& done : seen) {
            shadowed = shadowed || done == prefix;
        }
        if (shadowed) {
            continue;
        }
        if (!attribute->getNodeValue().empty()) {
            entry.own.emplace_back(prefix, attribute->getNodeValue());
        }
        seen.push_back(std::move(prefix));
    }
    if (seen.empty()) {
        return push(std::move(entry), parent->scope);
    }
    for (const OvrinXSLTNamespaceBinding& binding : *parent->scope) {
        bool shadowed = false;
        for (const OvrinDOMString& done : seen) {
            shadowed = shadowed || done == binding.first;
        }
        if (!shadowed) {
            entry.own.push_back(binding);
        }
    }
    return push(std::move(entry), nullptr);
}

const std::vector<OvrinXSLTNamespaceBinding>& OvrinXSLTCopyScopes::push(
    Entry&& entry, const std::vector<OvrinXSLTNamespaceBinding>* inherited) {
    m_entries.push_back(std::move(entry));
    Entry& pushed = m_entries.back();
    pushed.scope = inherited != nullptr ? inherited : &pushed.own;
    return *pushed.scope;
}

void OvrinXSLTCopyScopes::leave() {
    m_entries.pop_back();
}
