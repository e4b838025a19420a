// The instructions of OvrinXSLTExecutor: what each compiled instruction
// makes in the result.
#include <algorithm>
#include <cmath>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"
#include "xslt/internal/OvrinXSLTExecutor.hpp"
#include "xslt/internal/OvrinXSLTNumber.hpp"
#include "xslt/internal/OvrinXSLTRestore.hpp"

namespace {

using I = OvrinXSLTInstruction;

// Replaces the prefix of a qualified name and keeps the local part: old:item with the prefix new
// becomes new:item. Used when a namespace alias changes the prefix.
OvrinDOMString withPrefix(const OvrinDOMString& prefix, const OvrinDOMString& qualifiedName) {
    OvrinDOMString oldPrefix;
    OvrinDOMString local;
    OvrinXSLTNames::split(qualifiedName, oldPrefix, local);
    return OvrinXSLTNames::qualify(prefix, local);
}

}  // namespace

// Runs a body as one variable scope. Bindings pushed by its instructions are dropped at the end:
// with 3 locals on entry and 2 more pushed, the count goes back to 3. The stack check stands here
// because nested bodies recurse through this method.
void OvrinXSLTExecutor::execute(const std::vector<OvrinXSLTInstruction>& body) {
    checkStack();
    const std::size_t size = m_locals.size();
    for (const OvrinXSLTInstruction& instruction : body) {
        executeOne(instruction);
    }
    m_locals.resize(size);
}

void OvrinXSLTExecutor::executeOne(const OvrinXSLTInstruction& instruction) {
    // Counted before the work, so each instruction costs a step even if it makes no output.
    step();
    switch (instruction.kind) {
        case I::TEXT:
            m_out->characters(instruction.text, instruction.disableOutputEscaping);
            return;
        case I::LITERAL_ELEMENT:
            literalElement(instruction);
            return;
        case I::VALUE_OF:
            m_out->characters(evaluateString(instruction.select),
                              instruction.disableOutputEscaping);
            return;
        case I::APPLY_TEMPLATES: {
            std::vector<const OvrinNode*> children;
            OvrinXPathResult selected;
            if (instruction.select.empty()) {
                // Without a select the children of the current node are processed. The list is
                // borrowed by takeList() and handed back by giveBack() below, so that its storage
                // can be used again.
                children = takeList();
                childrenOf(*m_context.node, children);
            } else {
                selected = evaluate(instruction.select);
                if (!selected.isNodeSet()) {
                    fail("xsl:apply-templates selects '" + instruction.select.text().toUTF8() +
                             "', which is not a node-set",
                         &instruction);
                }
            }
            // The parameters are evaluated before any template is applied, while m_context is
            // still the caller's.
            const Params params = evaluateParams(instruction.params);
            // Points into either children or selected, so both must stay alive and unchanged until
            // applyTemplates() returns.
            const std::vector<const OvrinNode*>* nodes =
                instruction.select.empty() ? &children : &selected.getNodes();
            applyTemplates(*nodes, instruction.name, params, instruction.sorts);
            giveBack(std::move(children));
            return;
        }
        case I::CALL_TEMPLATE:
            callTemplate(instruction);
            return;
        case I::APPLY_IMPORTS:
            applyImports(instruction);
            return;
        case I::FOR_EACH:
            forEach(instruction);
            return;
        case I::IF:
            if (evaluateBoolean(instruction.select)) {
                execute(instruction.children);
            }
            return;
        case I::CHOOSE:
            for (const OvrinXSLTInstruction& branch : instruction.children) {
                // The kind is tested first, so an xsl:otherwise is taken without evaluating a
                // condition. The first branch that holds ends the instruction; if none does,
                // nothing is made.
                if (branch.kind == I::OTHERWISE || evaluateBoolean(branch.select)) {
                    execute(branch.children);
                    return;
                }
            }
            return;
        case I::ELEMENT:
            element(instruction);
            return;
        case I::ATTRIBUTE:
            attribute(instruction);
            return;
        case I::COMMENT: {
            OvrinDOMString text = textOf(instruction.children, instruction);
            std::u16string data(text.c_str(), text.length());
            bool changed = false;
            // The search resumes at the same place, not after the insertion, so that runs of
            // hyphens are split completely: a---b becomes a- --b and then a- - -b.
            for (std::size_t at = data.find(u"--"); at != std::u16string::npos;
                 at = data.find(u"--", at)) {
                data.insert(at + 1, u" ");
                changed = true;
            }
            // A last hyphen would run into the closing mark of the comment, so a- becomes a- with
            // a space after it.
            if (!data.empty() && data.back() == u'-') {
                data += u' ';
                changed = true;
            }
            if (changed) {
                warn("a comment may not hold '--' or end with '-'; spaces were put in",
                     &instruction);
            }
            m_out->comment(OvrinDOMString(data.c_str(), static_cast<unsigned>(data.size())));
            return;
        }
        case I::PROCESSING_INSTRUCTION: {
            const OvrinDOMString target =
                OvrinXSLTNames::normalizeSpace(valueTemplate(instruction.nameTemplate));
            // XML reserves the target xml in any mixture of cases, so the comparison is made in
            // lower case.
            std::string lower = target.toUTF8();
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
            // Tested before the content is run, so a rejected instruction does not execute its
            // children either.
            if (!OvrinXSLTNames::isNCName(target) || lower == "xml") {
                warn("'" + target.toUTF8() +
                         "' is not a processing instruction target; the "
                         "instruction was left out",
                     &instruction);
                return;
            }
            OvrinDOMString text = textOf(instruction.children, instruction);
            std::u16string data(text.c_str(), text.length());
            // The data may not hold the mark that ends the instruction, so ?> is written as ?
            // followed by a space and >. Unlike in a comment, this is done without a warning.
            for (std::size_t at = data.find(u"?>"); at != std::u16string::npos;
                 at = data.find(u"?>", at)) {
                data.insert(at + 1, u" ");
            }
            m_out->processingInstruction(
                target, OvrinDOMString(data.c_str(), static_cast<unsigned>(data.size())));
            return;
        }
        case I::COPY:
            copy(instruction);
            return;
        case I::COPY_OF:
            copyOf(instruction);
            return;
        case I::VARIABLE:
        case I::PARAM:
            // The value is worked out before the name is pushed, so a reference to the same name
            // inside it finds an earlier binding, not this one.
            push(instruction.name, bindingValue(instruction));
            return;
        case I::MESSAGE:
            message(instruction);
            return;
        case I::NUMBER:
            number(instruction);
            return;
        case I::UNKNOWN:
            unknown(instruction);
            return;
        // These do nothing when met in a body. Branches of xsl:choose and the content of
        // xsl:fallback are run by the instruction that holds them.
        case I::FALLBACK:
        case I::OTHERWISE:
        case I::ATTRIBUTE_SET_USE:
            return;
    }
}

// Runs the content once for each selected node, in the order selected or, with sort keys, in
// sorted order. Anything but a node-set fails; an empty one runs nothing.
void OvrinXSLTExecutor::forEach(const OvrinXSLTInstruction& instruction) {
    OvrinXPathResult selected = evaluate(instruction.select);
    if (!selected.isNodeSet()) {
        fail("xsl:for-each selects '" + instruction.select.text().toUTF8() +
                 "', which is not a node-set",
             &instruction);
    }
    std::vector<const OvrinNode*> sorted;
    if (!instruction.sorts.empty()) {
        sorted = selected.getNodes();
        // Sorting comes before the context is replaced, because the settings of the sort keys are
        // value templates that belong to the outer context.
        sort(sorted, instruction.sorts);
    }
    // Without sorting this refers to the list inside selected and saves a copy; selected must
    // therefore outlive the loop.
    const std::vector<const OvrinNode*>& nodes =
        instruction.sorts.empty() ? selected.getNodes() : sorted;
    OvrinXSLTRestore<Context> context(m_context);
    // Inside xsl:for-each there is no current template rule (XSLT 1.0 §5.6).
    OvrinXSLTRestore<const OvrinXSLTTemplate*> rule(m_currentRule);
    m_currentRule = nullptr;
    const std::size_t size = nodes.size();
    for (std::size_t i = 0; i < size; ++i) {
        // Positions count from 1 in the final order: the first of three nodes gets position 1 and
        // size 3, whatever its place in the document.
        m_context = Context{nodes[i], i + 1, size};
        execute(instruction.children);
    }
}

// Makes an element written directly in the stylesheet. The order is fixed by what the output
// accepts: start, namespaces, attributes, then content, since an attribute is refused once content
// has begun. When no aliases are declared, the names go out as compiled without any lookup.
void OvrinXSLTExecutor::literalElement(const OvrinXSLTInstruction& instruction) {
    const auto& aliases = m_stylesheet.namespaceAliases;
    if (aliases.empty()) {
        m_out->startElement(instruction.namespaceURI, instruction.qualifiedName);
        for (const OvrinXSLTNamespaceBinding& binding : instruction.namespaces) {
            m_out->namespaceNode(binding.first, binding.second);
        }
    } else {
        // Aliases are found by the stylesheet's namespace URI; the entry holds the prefix and the
        // URI to write instead.
        auto alias = aliases.find(instruction.namespaceURI);
        if (alias != aliases.end()) {
            m_out->startElement(alias->second.second,
                                withPrefix(alias->second.first, instruction.qualifiedName));
        } else {
            m_out->startElement(instruction.namespaceURI, instruction.qualifiedName);
        }
        for (const OvrinXSLTNamespaceBinding& binding : instruction.namespaces) {
            // Declarations are translated as well, or the result would still declare the
            // stylesheet's namespace. One aliased to no namespace is dropped, as there is nothing
            // to declare.
            auto aliased = aliases.find(binding.second);
            if (aliased == aliases.end()) {
                m_out->namespaceNode(binding.first, binding.second);
            } else if (!aliased->second.second.empty()) {
                m_out->namespaceNode(aliased->second.first, aliased->second.second);
            }
        }
    }
    // XSLT gives the element's own attributes precedence over those from attribute sets, so the
    // sets go first.
    useAttributeSets(instruction.attributeSets);
    for (const I::LiteralAttribute& attribute : instruction.attributes) {
        OvrinDOMString namespaceURI = attribute.namespaceURI;
        OvrinDOMString qualifiedName = attribute.qualifiedName;
        // An attribute without a namespace is never aliased, even if the default namespace is,
        // because the default namespace does not apply to attributes.
        if (!aliases.empty() && !namespaceURI.empty()) {
            auto alias = aliases.find(namespaceURI);
            if (alias != aliases.end()) {
                namespaceURI = alias->second.second;
                qualifiedName = withPrefix(alias->second.first, qualifiedName);
            }
        }
        m_out->attribute(namespaceURI, qualifiedName, valueTemplate(attribute.value));
    }
    execute(instruction.children);
    m_out->endElement();
}

// Works out the name and namespace of xsl:element or xsl:attribute. Returns false after a warning
// if the name cannot be used; the caller then leaves the node out, and the transformation goes on.
// The two reference parameters count only when it returns true.
bool OvrinXSLTExecutor::computedName(const OvrinXSLTInstruction& instruction, bool isElement,
                                     OvrinDOMString& namespaceURI, OvrinDOMString& qualifiedName) {
    static const OvrinDOMString s_xmlns("xmlns");
    static const OvrinDOMString s_xml("xml");
    qualifiedName = valueTemplate(instruction.nameTemplate);
    // Normalizing makes a new string, so it is done only when some whitespace is found.
    for (OvrinDOMString::size_type i = 0; i < qualifiedName.length(); ++i) {
        if (OvrinXSLTNames::isWhitespace(qualifiedName[i])) {
            qualifiedName = OvrinXSLTNames::normalizeSpace(qualifiedName);
            break;
        }
    }
    // An attribute named xmlns would be a namespace declaration, which xsl:attribute may not make.
    if (!OvrinXSLTNames::isQName(qualifiedName) || (!isElement && qualifiedName == s_xmlns)) {
        warn("'" + qualifiedName.toUTF8() + "' is not a valid " +
                 (isElement ? "element" : "attribute") + " name; it was left out",
             &instruction);
        return false;
    }
    OvrinDOMString prefix;
    OvrinDOMString local;
    OvrinXSLTNames::split(qualifiedName, prefix, local);
    // A namespace given by the instruction overrides any declaration of the prefix, so the prefix
    // need not be declared. If it evaluates to an empty string the node is in no namespace and
    // cannot keep a prefix: p:a becomes a.
    if (instruction.hasNamespaceTemplate) {
        namespaceURI = valueTemplate(instruction.namespaceTemplate);
        if (namespaceURI.empty()) {
            qualifiedName = local;
        }
        return true;
    }
    namespaceURI.clear();
    // The prefix xml is bound by definition and needs no declaration, so it is settled before the
    // search.
    if (prefix == s_xml) {
        namespaceURI = DOMServices::xmlNamespaceURI();
        return true;
    }
    // An unprefixed attribute is in no namespace, while an unprefixed element goes on to the
    // search and takes the default namespace in scope.
    if (prefix.empty() && !isElement) {
        return true;
    }
    for (const OvrinXSLTNamespaceBinding& binding : instruction.namespaces) {
        if (binding.first == prefix) {
            namespaceURI = binding.second;
            return true;
        }
    }
    // No default namespace is declared, so the element is in none. This is not an error, unlike a
    // prefix that is not found.
    if (prefix.empty()) {
        return true;
    }
    warn("the prefix of '" + qualifiedName.toUTF8() + "' is not declared; it was left out",
         &instruction);
    return false;
}

void OvrinXSLTExecutor::element(const OvrinXSLTInstruction& instruction) {
    OvrinDOMString namespaceURI;
    OvrinDOMString qualifiedName;
    if (!computedName(instruction, true, namespaceURI, qualifiedName)) {
        // The content stands without the element, less its attributes.
        OvrinXSLTOutput* out = m_out;
        // Flushed before the content runs, so that attributes it makes are not taken for
        // attributes of the enclosing element. The attribute sets are skipped for the same reason.
        out->flush();
        execute(instruction.children);
        return;
    }
    m_out->startElement(namespaceURI, qualifiedName);
    useAttributeSets(instruction.attributeSets);
    execute(instruction.children);
    m_out->endElement();
}

// Makes one attribute on the element now open. The content is not run when the name is unusable.
// The output answers false when it can no longer take an attribute, which is a warning and not a
// failure.
void OvrinXSLTExecutor::attribute(const OvrinXSLTInstruction& instruction) {
    OvrinDOMString namespaceURI;
    OvrinDOMString qualifiedName;
    if (!computedName(instruction, false, namespaceURI, qualifiedName)) {
        return;
    }
    const OvrinDOMString value = attributeText(instruction);
    if (!m_out->attribute(namespaceURI, qualifiedName, value)) {
        warn("the attribute '" + qualifiedName.toUTF8() +
                 "' comes after content or outside an element; it was left out",
             &instruction);
    }
}

OvrinDOMString OvrinXSLTExecutor::attributeText(const OvrinXSLTInstruction& instruction) {
    // Content of text and xsl:value-of alone (the common case) is its text
    // in order, each instruction counted as a step as execute() counts it;
    // other content is run into a text collector.
    for (const OvrinXSLTInstruction& child : instruction.children) {
        // A single child of another kind sends the whole content to the collector. Nothing has
        // been evaluated by then, so nothing is done twice.
        if (child.kind != I::TEXT && child.kind != I::VALUE_OF) {
            return textOf(instruction.children, instruction);
        }
    }
    OvrinDOMString text;
    for (const OvrinXSLTInstruction& child : instruction.children) {
        step();
        text.append(child.kind == I::TEXT ? child.text : evaluateString(child.select));
    }
    return text;
}

// Runs the named attribute sets in order, each one after the sets it uses, so that its own
// attributes come later and take precedence over theirs. A name that is not defined fails.
void OvrinXSLTExecutor::useAttributeSets(const std::vector<OvrinXSLTQName>& names,
                                         std::size_t depth) {
    if (names.empty()) {
        return;
    }
    // Cycles are found by depth alone: a set that uses itself recurses until the depth passes 64
    // and then fails, well before the stack is used up.
    if (depth > 64) {
        fail("attribute sets use each other in a cycle");
    }
    for (const OvrinXSLTQName& name : names) {
        auto found = m_stylesheet.attributeSets.find(name.key());
        if (found == m_stylesheet.attributeSets.end()) {
            fail("no attribute set is named '" + name.localName.toUTF8() + "'");
        }
        useAttributeSets(found->second.uses, depth + 1);
        // Only global variables are in scope in an attribute set.
        const std::size_t frame = m_frameBase;
        // lookup() stops at the frame base, so with five locals a base of 5 leaves none visible.
        // It is put back on both ways out, or the caller would lose sight of its own variables.
        m_frameBase = m_locals.size();
        try {
            execute(found->second.attributes);
        } catch (...) {
            m_frameBase = frame;
            throw;
        }
        m_frameBase = frame;
    }
}

// Writes the namespaces of a copied element. With all set, everything in scope is written,
// including what its ancestors declare; otherwise only the declarations on the element itself,
// because its copied parents have already written theirs.
void OvrinXSLTExecutor::copyNamespaces(const OvrinNode& element, bool all) {
    if (all) {
        for (const OvrinXSLTNamespaceBinding& binding :
             OvrinXSLTNames::inScope(static_cast<const OvrinElement&>(element))) {
            m_out->namespaceNode(binding.first, binding.second);
        }
        return;
    }
    const OvrinNamedNodeMap* attributes = element.getAttributes();
    const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        const OvrinNode& attr = *attributes->item(i);
        // A declaration with an empty value, which undeclares the default namespace, is not passed
        // on.
        if (OvrinXSLTNames::isNamespaceDeclaration(attr) && !attr.getNodeValue().empty()) {
            const OvrinDOMString& name = attr.getNodeName();
            // The name xmlns has 5 characters and declares the default namespace, so the prefix is
            // empty. In xmlns:p the prefix starts at index 6, after the colon.
            m_out->namespaceNode(name.length() > 5 ? OvrinDOMString(name, 6) : OvrinDOMString(),
                                 attr.getNodeValue());
        }
    }
}

// Copies the current node alone. An element keeps its name and namespaces but not its attributes
// or children, which the content must make. For a document node only the content is run, and for
// the remaining kinds the content is ignored.
void OvrinXSLTExecutor::copy(const OvrinXSLTInstruction& instruction) {
    const OvrinNode& node = *m_context.node;
    switch (node.getNodeType()) {
        case OvrinNode::DOCUMENT_NODE:
            execute(instruction.children);
            return;
        case OvrinNode::ELEMENT_NODE: {
            m_out->startElement(node.getNamespaceURI(), node.getNodeName());
            // Entered while the content runs: a copy of a child there finds
            // its parent's namespaces computed.
            const OvrinXSLTCopyScopes::Entered entered(m_copyScopes, node);
            for (const OvrinXSLTNamespaceBinding& binding : entered.bindings()) {
                m_out->namespaceNode(binding.first, binding.second);
            }
            useAttributeSets(instruction.attributeSets);
            execute(instruction.children);
            m_out->endElement();
            return;
        }
        default:
            copyNode(node);
            return;
    }
}

// Copies whole subtrees in the order of the node-set; other values are written as their string. A
// selected document node gives its children, as copyNode() makes nothing for the document itself.
void OvrinXSLTExecutor::copyOf(const OvrinXSLTInstruction& instruction) {
    const OvrinXPathResult selected = evaluate(instruction.select);
    if (!selected.isNodeSet()) {
        m_out->characters(selected.toString(), false);
        return;
    }
    for (const OvrinNode* node : selected.getNodes()) {
        copyNode(*node);
    }
}

// Copies a node with all its descendants. The nodes in open are those whose children are being
// walked. For an element a holding b and some text: a starts and is pushed, b starts and ends, the
// text is written, then a is popped and ended.
void OvrinXSLTExecutor::copyNode(const OvrinNode& top) {
    // A walk with a stack of its own: the depth of the source never costs
    // the C++ stack.
    std::vector<const OvrinNode*> open;
    const OvrinNode* node = &top;
    while (node != nullptr) {
        bool descend = false;
        switch (node->getNodeType()) {
            case OvrinNode::DOCUMENT_NODE:
            // An entity reference leaves no node in the copy; its children are copied in its
            // place.
            case OvrinNode::ENTITY_REFERENCE_NODE:
                descend = true;
                break;
            case OvrinNode::ELEMENT_NODE: {
                m_out->startElement(node->getNamespaceURI(), node->getNodeName());
                // Only the top element is cut off from its ancestors, so only it needs all the
                // namespaces in scope.
                copyNamespaces(*node, node == &top);
                const OvrinNamedNodeMap* attributes = node->getAttributes();
                const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
                for (unsigned int i = 0; i < count; ++i) {
                    const OvrinNode& attr = *attributes->item(i);
                    if (!OvrinXSLTNames::isNamespaceDeclaration(attr)) {
                        m_out->attribute(attr.getNamespaceURI(), attr.getNodeName(),
                                         attr.getNodeValue());
                    }
                }
                descend = true;
                break;
            }
            case OvrinNode::ATTRIBUTE_NODE:
                if (OvrinXSLTNames::isNamespaceDeclaration(*node)) {
                    break;
                }
                // Reached when the attribute itself was selected. It is then added to whatever
                // element is open in the result, and that may be refused.
                if (!m_out->attribute(node->getNamespaceURI(), node->getNodeName(),
                                      node->getNodeValue())) {
                    warn("the attribute '" + node->getNodeName().toUTF8() +
                         "' comes after content or outside an element; it was left out");
                }
                break;
            case OvrinNode::TEXT_NODE:
            case OvrinNode::CDATA_SECTION_NODE:
                // XPath sees adjacent text and CDATA as a single text node, so a selected one is
                // copied by its XPath string value. Below the top each DOM sibling is visited in
                // turn and must give only its own characters.
                if (node == &top) {
                    m_out->characters(OvrinXPath::stringValue(*node), false);
                } else {
                    m_out->characters(node->getNodeValue(), false);
                }
                break;
            case OvrinNode::COMMENT_NODE:
                m_out->comment(node->getNodeValue());
                break;
            case OvrinNode::PROCESSING_INSTRUCTION_NODE:
                m_out->processingInstruction(node->getNodeName(), node->getNodeValue());
                break;
            default:
                // Namespace nodes are an XPath notion without a DOM node type in this switch.
                // Other kinds, such as a document type, are passed over.
                if (OvrinXPathNamespaceNode::isNamespaceNode(*node)) {
                    m_out->namespaceNode(node->getNodeName(), node->getNodeValue());
                }
                break;
        }
        if (descend && node->getFirstChild() != nullptr) {
            open.push_back(node);
            node = node->getFirstChild();
            continue;
        }
        // An element without children ends here; one with children ends in the loop below, when
        // the walk climbs back to it.
        if (descend && node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            m_out->endElement();
        }
        // Up to the next sibling of the nearest open node that has one.
        while (node != &top && node->getNextSibling() == nullptr && !open.empty()) {
            node = open.back();
            open.pop_back();
            if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
                m_out->endElement();
            }
        }
        node = node == &top ? nullptr : node->getNextSibling();
    }
}

void OvrinXSLTExecutor::message(const OvrinXSLTInstruction& instruction) {
    // The content is run even if no one listens for messages, as its text is also needed when the
    // transformation is terminated.
    const OvrinDOMString text = textOf(instruction.children, instruction);
    if (m_messages != nullptr) {
        // Delivered before the failure below is thrown, so a terminating message still reaches the
        // listener.
        m_messages->message(text, instruction.terminate);
    }
    if (instruction.terminate) {
        fail("xsl:message terminated the transformation: " + text.toUTF8(), &instruction,
             OvrinXSLTException::TERMINATED);
    }
}

// Writes a formatted number. A value expression gives exactly one number; otherwise the place of
// the current node is counted, which may give several, as in 2.1.3.
void OvrinXSLTExecutor::number(const OvrinXSLTInstruction& instruction) {
    const OvrinXSLTNumber& number = *instruction.number;
    std::vector<double> numbers;
    if (!number.value.empty()) {
        numbers.push_back(evaluate(number.value).toNumber());
    } else {
        numbers = number.place(*m_context.node, *this);
    }
    OvrinDOMString separator;
    int groupingSize = 0;
    if (number.hasGrouping) {
        separator = valueTemplate(number.groupingSeparator);
        const double size =
            OvrinXPathResult::fromString(valueTemplate(number.groupingSize)).toNumber();
        // Grouping needs a separator of one character and a size from 1 to 999; otherwise the size
        // stays 0. A size that is not a number is NaN and fails the comparisons. Testing before
        // the cast matters, as converting NaN or a huge double to int is undefined. A size of 3.7
        // becomes 3.
        if (separator.length() == 1 && size >= 1 && size < 1000) {
            groupingSize = static_cast<int>(size);
        }
    }
    const bool alphabetic = valueTemplate(number.letterValue) == OvrinDOMString("alphabetic");
    m_out->characters(OvrinXSLTNumber::formatNumbers(numbers, valueTemplate(number.format),
                                                     alphabetic, separator, groupingSize),
                      false);
}

// Runs the fallbacks of an instruction the processor does not know, all of them in order, each as
// a scope of its own. Without one the transformation fails, but only when the instruction is
// actually reached.
void OvrinXSLTExecutor::unknown(const OvrinXSLTInstruction& instruction) {
    if (instruction.children.empty()) {
        fail("the instruction " + instruction.qualifiedName.toUTF8() +
                 " is not known and has no xsl:fallback",
             &instruction);
    }
    for (const OvrinXSLTInstruction& fallback : instruction.children) {
        execute(fallback.children);
    }
}

// Sorts the nodes in place by one or more keys, the first being the most significant. The key
// values are all computed beforehand, so that comparing runs no XPath and each expression is
// evaluated once for each node, however often the node is compared.
void OvrinXSLTExecutor::sort(std::vector<const OvrinNode*>& nodes,
                             const std::vector<OvrinXSLTSortKey>& keys) {
    struct Key {
        bool number = false;
        bool descending = false;
        bool upperFirst = true;
    };
    std::vector<Key> kinds;
    for (const OvrinXSLTSortKey& key : keys) {
        Key kind;
        // These settings are evaluated once, in the caller's context, and hold for all nodes. Any
        // value but the one tested gives the default: text, ascending, upper case first.
        kind.number = valueTemplate(key.dataType) == OvrinDOMString("number");
        kind.descending = valueTemplate(key.order) == OvrinDOMString("descending");
        kind.upperFirst = valueTemplate(key.caseOrder) != OvrinDOMString("lower-first");
        kinds.push_back(kind);
    }
    const std::size_t size = nodes.size();
    // Both arrays hold a row of keys for each node: with 3 keys, key 1 of node 2 is at 2 * 3 + 1 =
    // 7. A key fills only the array of its type, and the same index serves both.
    std::vector<OvrinDOMString> strings(size * keys.size());
    std::vector<double> numbers(size * keys.size());
    OvrinXSLTRestore<Context> saved(m_context);
    for (std::size_t i = 0; i < size; ++i) {
        // Each key is evaluated with its node as the current node.
        m_context = Context{nodes[i], i + 1, size};
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (kinds[k].number) {
                numbers[i * keys.size() + k] = evaluateNumber(keys[k].select);
            } else {
                strings[i * keys.size() + k] = evaluateString(keys[k].select);
            }
        }
    }
    const auto compareText = [](const OvrinDOMString& a, const OvrinDOMString& b, bool upperFirst) {
        // Letters compare without case first; case decides only a tie.
        const auto fold = [](OvrinDOMChar c) {
            // Only A to Z are folded; other characters compare by their code.
            return c >= u'A' && c <= u'Z' ? static_cast<OvrinDOMChar>(c - u'A' + u'a') : c;
        };
        const OvrinDOMString::size_type n = std::min(a.length(), b.length());
        for (OvrinDOMString::size_type i = 0; i < n; ++i) {
            if (fold(a[i]) != fold(b[i])) {
                return fold(a[i]) < fold(b[i]) ? -1 : 1;
            }
        }
        // Equal as far as the shorter one goes, so the shorter comes first: ab before abc. Length
        // is decided before case.
        if (a.length() != b.length()) {
            return a.length() < b.length() ? -1 : 1;
        }
        for (OvrinDOMString::size_type i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                const bool aUpper = a[i] >= u'A' && a[i] <= u'Z';
                // The strings now differ only in case, and the first difference decides. For apple
                // and Apple with upper case first, aUpper is false, so the result is 1 and Apple
                // comes first.
                return aUpper == upperFirst ? -1 : 1;
            }
        }
        return 0;
    };
    // Indexes are sorted rather than nodes, because the index is what leads the comparison to a
    // node's key values.
    std::vector<std::size_t> order(size);
    for (std::size_t i = 0; i < size; ++i) {
        order[i] = i;
    }
    // A stable sort keeps nodes with equal keys in the order they came in, as XSLT requires.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            int c = 0;
            if (kinds[k].number) {
                const double a = numbers[x * keys.size() + k];
                const double b = numbers[y * keys.size() + k];
                // NaN comes before every number.
                if (std::isnan(a) || std::isnan(b)) {
                    // Two NaN values count as equal. Plain comparisons with NaN are all false,
                    // which would make it tie with every number and give the sort an inconsistent
                    // order.
                    c = std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? -1 : 1);
                } else {
                    c = a < b ? -1 : (a > b ? 1 : 0);
                }
            } else {
                c = compareText(strings[x * keys.size() + k], strings[y * keys.size() + k],
                                kinds[k].upperFirst);
            }
            if (c != 0) {
                // Only a difference is reversed, so ties keep their incoming order in a descending
                // sort too. NaN then comes last.
                return kinds[k].descending ? c > 0 : c < 0;
            }
        }
        return false;
    });
    std::vector<const OvrinNode*> sorted(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Each entry of order names the old place: nodes a, b, c with the order 2, 0, 1 become c,
        // a, b. A separate list is needed because places are read after others are filled.
        sorted[i] = nodes[order[i]];
    }
    nodes.swap(sorted);
}
