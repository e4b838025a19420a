/*
 * Runs a compiled stylesheet over a source tree. run() prepares the state and hands the root to
 * processNode(), which looks for the best matching rule and either instantiates it or falls back
 * to the built-in behaviour; both can lead back through applyTemplates() to the children. The
 * current node, rule, mode, frame of local variables and output are members, which each level
 * changes for the work below it and puts back afterwards, also when an exception passes through.
 * Results go to whatever m_out points at, so a body can be captured by swapping that pointer.
 */
#include "xslt/internal/OvrinXSLTExecutor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"
#include "xslt/internal/OvrinXSLTRestore.hpp"
#include "xslt/internal/OvrinXSLTStackThread.hpp"
#include "xslt/internal/OvrinXSLTStrippedCopy.hpp"
#include "xslt/internal/OvrinXSLTTextCollector.hpp"
#include "xslt/internal/OvrinXSLTTreeBuilder.hpp"

namespace {

// Counts one level of nesting for as long as it lives. The destructor takes the level off again on
// each way out, including the exceptions thrown by checkDepth() itself.
class DepthGuard {
public:
    explicit DepthGuard(std::size_t& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    std::size_t& m_depth;
};

bool isTextNode(const OvrinNode& node) {
    return node.getNodeType() == OvrinNode::TEXT_NODE ||
           node.getNodeType() == OvrinNode::CDATA_SECTION_NODE;
}

}  // namespace

OvrinXSLTExecutor::OvrinXSLTExecutor(const OvrinXSLTCompiledStylesheet& stylesheet,
                                     OvrinXSLTLoader& loader, OvrinXSLTMessageHandler* messages,
                                     const OvrinXSLTTransformOptions& options)
    : m_stylesheet(stylesheet), m_loader(loader), m_messages(messages), m_options(options) {}

OvrinXSLTExecutor::~OvrinXSLTExecutor() = default;

void OvrinXSLTExecutor::run(const OvrinNode& source, OvrinXSLTResultHandler& out,
                            const OvrinXSLTParameters& params) {
    m_params = &params;
    m_root = &source;
    // Taken at the start of each run because the limit belongs to the thread that executes it;
    // checkStack() compares against this value.
    m_stackLow = OvrinXSLTStackThread::stackLow();
    // Every global starts the run in its default state, so values computed in an earlier run on
    // the same object are not carried over.
    m_globals.assign(m_stylesheet.globals.size(), Global());
    OvrinXSLTOutput output(out);
    m_out = &output;
    const OvrinNode* root = &source;
    bool strips = false;
    // The tree is copied only if some rule strips. With rules that all preserve, the source is
    // used directly.
    for (const OvrinXSLTSpaceRule& rule : m_stylesheet.spaceRules) {
        strips = strips || rule.strip;
    }
    if (strips) {
        // The stripped copy is kept in m_fragments because m_root, the context and any node set
        // point into it by plain pointer. From here on the transformation sees the copy, not the
        // source.
        m_fragments.push_back(OvrinXSLTStrippedCopy::copy(
            source, [this](const OvrinNode& text) { return isStripped(text); }));
        root = static_cast<const OvrinDocument*>(m_fragments.back().get());
        m_root = root;
    }
    m_context = Context{root, 1, 1};
    out.startDocument();
    OvrinXSLTQName mode{m_options.initialModeNamespaceURI, m_options.initialModeLocalName};
    // Points at a local, as m_out does above, so both are meaningful only until this function
    // returns.
    m_currentMode = &mode;
    // The two zeros mean no limit on import precedence; findRule() applies its range only when the
    // upper bound is not zero.
    processNode(*root, rulesOf(mode), mode, Params(), 0, 0);
    // Whatever output still holds back must reach the handler before the document is ended.
    output.flush();
    out.endDocument();
}

void OvrinXSLTExecutor::step() {
    ++m_steps;
    // A budget of 0 means no limit. With a budget of 1000 the step numbered 1001 fails.
    if (m_options.stepBudget != 0 && m_steps > m_options.stepBudget) {
        fail(
            "the transformation used up its step budget of " + std::to_string(m_options.stepBudget),
            nullptr, OvrinXSLTException::STEP_BUDGET);
    }
    // The flag is looked at on every 256th step, which keeps the atomic load off the common path;
    // a cancel therefore takes effect up to 256 steps late. Relaxed order is enough because only
    // the flag's own value is used.
    if (m_options.cancel != nullptr && (m_steps & 0xFF) == 0 &&
        m_options.cancel->load(std::memory_order_relaxed)) {
        fail("the transformation was cancelled", nullptr, OvrinXSLTException::CANCELLED);
    }
}

void OvrinXSLTExecutor::checkDepth() {
    // Callers raise m_depth through a DepthGuard first, so exactly maxDepth levels are allowed and
    // the next one fails.
    if (m_depth > m_options.maxDepth) {
        fail("templates are nested more than " + std::to_string(m_options.maxDepth) +
                 " deep (infinite recursion?)",
             nullptr, OvrinXSLTException::RECURSION_LIMIT);
    }
    checkStack();
}

void OvrinXSLTExecutor::checkStack() {
    // The stack may end before the depth limit (a small thread stack, a
    // sanitizer's larger frames, instructions nested deep within each
    // template): stop with the same error while a margin is left.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // A low end of 0 means it is unknown and turns the test off. The subtraction is unsigned, so
    // here > m_stackLow must hold first, or the difference would wrap to a huge number.
    if (m_stackLow != 0 && here > m_stackLow && here - m_stackLow < kStackMargin) {
        fail("the stack ran out with templates nested " + std::to_string(m_depth) + " deep",
             nullptr, OvrinXSLTException::RECURSION_LIMIT);
    }
}

void OvrinXSLTExecutor::warn(const std::string& text, const OvrinXSLTInstruction* at) {
    // Without a message handler warnings are dropped. A missing instruction or module URI is
    // reported as an empty URI.
    if (m_messages != nullptr) {
        const std::string* uri = at != nullptr ? at->moduleURI : nullptr;
        m_messages->warning(OvrinDOMString::fromUTF8(text),
                            OvrinDOMString::fromUTF8(uri != nullptr ? *uri : std::string()));
    }
}

// Does not return. Callers rely on that and go on without a check of their own, as callTemplate()
// does when it uses the entry it looked up.
void OvrinXSLTExecutor::fail(const std::string& text, const OvrinXSLTInstruction* at,
                             OvrinXSLTException::Kind kind) {
    const std::string* uri = at != nullptr ? at->moduleURI : nullptr;
    throw OvrinXSLTException(kind, text, uri != nullptr ? *uri : std::string());
}

void OvrinXSLTExecutor::executeInto(OvrinXSLTResultHandler& handler,
                                    const std::vector<OvrinXSLTInstruction>& body) {
    OvrinXSLTOutput output(handler);
    // Declared after output, so it is destroyed first: m_out points at the outer output again
    // before the local one goes away, even if the body throws.
    OvrinXSLTRestore<OvrinXSLTOutput*> out(m_out);
    m_out = &output;
    execute(body);
    // Done only when the body finished; after an exception the handler is not given the held-back
    // rest.
    output.flush();
}

OvrinXPathResult OvrinXSLTExecutor::fragment(const std::vector<OvrinXSLTInstruction>& body) {
    OvrinXSLTTreeBuilder builder;
    executeInto(builder, body);
    // The result refers to the tree only by pointer. m_fragments owns it, so the node set stays
    // usable after the variable that held it has gone out of scope.
    m_fragments.push_back(builder.take());
    return OvrinXPathResult::fromNodes({static_cast<OvrinDocument*>(m_fragments.back().get())});
}

OvrinDOMString OvrinXSLTExecutor::textOf(const std::vector<OvrinXSLTInstruction>& body,
                                         const OvrinXSLTInstruction& from) {
    OvrinXSLTTextCollector collector;
    executeInto(collector, body);
    // Nodes other than text do not stop the transformation: they are counted, one warning is given
    // for the lot, and the text is still returned.
    if (collector.dropped != 0) {
        warn("only text may be made here; the other nodes were left out", &from);
    }
    return collector.text;
}

OvrinXPathResult OvrinXSLTExecutor::bindingValue(const OvrinXSLTInstruction& binding) {
    // select wins over content. With neither, the value is an empty string, not an empty tree, and
    // no tree is built for it.
    if (!binding.select.empty()) {
        return evaluate(binding.select);
    }
    if (binding.children.empty()) {
        return OvrinXPathResult::fromString(OvrinDOMString());
    }
    return fragment(binding.children);
}

void OvrinXSLTExecutor::push(const OvrinXSLTQName& name, OvrinXPathResult value) {
    // The name is stored by address, so it must outlive the binding. Each push gets a new serial,
    // which tells two bindings apart even if they take the same slot in m_locals one after the
    // other.
    m_locals.push_back(Binding{&name, std::move(value), m_nextSerial++});
}

OvrinXSLTExecutor::Params OvrinXSLTExecutor::evaluateParams(
    const std::vector<OvrinXSLTInstruction>& params) {
    Params out;
    for (const OvrinXSLTInstruction& param : params) {
        // Values are worked out here, in the caller's context and frame, before instantiate()
        // moves m_frameBase. The serial is 0 because these are not locals yet; push() gives them a
        // real one.
        out.push_back(Binding{&param.name, bindingValue(param), 0});
    }
    return out;
}

// Templates ----------------------------------------------------------------

bool OvrinXSLTExecutor::isStripped(const OvrinNode& node) {
    // The decision rests on the parent element and its ancestors; the text itself is not looked at
    // here. Text directly under the document is kept.
    const OvrinNode* parent = OvrinXSLTPattern::parentOf(node);
    if (parent == nullptr || parent->getNodeType() != OvrinNode::ELEMENT_NODE) {
        return false;
    }
    const OvrinXSLTSpaceRule* best = nullptr;
    for (const OvrinXSLTSpaceRule& rule : m_stylesheet.spaceRules) {
        // A rule can name everything, everything in one namespace (an empty local name), or one
        // exact name.
        const bool matches =
            rule.anyNamespace ||
            (parent->getNamespaceURI() == rule.namespaceURI &&
             (rule.localName.empty() || OvrinXSLTNames::localNameOf(*parent) == rule.localName));
        // Higher precedence wins, then higher priority. The >= lets the later of two equal rules
        // replace the earlier one.
        if (matches && (best == nullptr || rule.precedence > best->precedence ||
                        (rule.precedence == best->precedence && rule.priority >= best->priority))) {
            best = &rule;
        }
    }
    if (best == nullptr || !best->strip) {
        return false;
    }
    // xml:space="preserve" on the nearest ancestor that says keeps it.
    const OvrinDOMString space("space");
    for (const OvrinNode* at = parent;
         at != nullptr && at->getNodeType() == OvrinNode::ELEMENT_NODE; at = at->getParentNode()) {
        const OvrinAttr* attr = static_cast<const OvrinElement*>(at)->getAttributeNodeNS(
            DOMServices::xmlNamespaceURI(), space);
        // The first attribute found going upwards settles it. Any value other than "preserve" lets
        // the strip rule stand, even if an element further out says "preserve".
        if (attr != nullptr) {
            return attr->getNodeValue() != OvrinDOMString("preserve");
        }
    }
    return true;
}

// Lends out a node list whose memory was used before, to save an allocation for each element
// visited. The list comes back empty, and giveBack() returns it for the next caller; if an
// exception intervenes it is simply freed.
std::vector<const OvrinNode*> OvrinXSLTExecutor::takeList() {
    std::vector<const OvrinNode*> list;
    if (!m_spareLists.empty()) {
        list = std::move(m_spareLists.back());
        m_spareLists.pop_back();
        list.clear();
    }
    return list;
}

void OvrinXSLTExecutor::giveBack(std::vector<const OvrinNode*>&& list) {
    if (list.capacity() != 0) {
        m_spareLists.push_back(std::move(list));
    }
}

// Appends the children as XPath sees them, with entity references replaced by their content. Text
// "a", CDATA "b", an element and text "c" give three entries: "a", the element and "c". Nothing
// already in out is removed.
void OvrinXSLTExecutor::childrenOf(const OvrinNode& node, std::vector<const OvrinNode*>& out) {
    bool previousText = false;
    for (const OvrinNode* child = node.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        switch (child->getNodeType()) {
            case OvrinNode::ENTITY_REFERENCE_NODE:
                childrenOf(*child, out);
                // The recursive call kept its own flag, so it is worked out again from the last
                // node in the list. Text that follows a reference ending in text then joins it.
                previousText = !out.empty() && isTextNode(*out.back());
                continue;
            case OvrinNode::TEXT_NODE:
            case OvrinNode::CDATA_SECTION_NODE:
                // Adjacent text is one XPath text node, named by its first.
                if (!previousText) {
                    out.push_back(child);
                }
                previousText = true;
                // Skips the reset at the end of the loop, which every other kind of child reaches;
                // even a kind that is not listed ends the run of text.
                continue;
            case OvrinNode::ELEMENT_NODE:
            case OvrinNode::COMMENT_NODE:
            case OvrinNode::PROCESSING_INSTRUCTION_NODE:
                out.push_back(child);
                break;
            default:
                break;
        }
        previousText = false;
    }
}

const OvrinXSLTExecutor::RuleList* OvrinXSLTExecutor::rulesNamed(const RulesByName& byName,
                                                                 const OvrinDOMString& name) {
    if (byName.empty()) {
        return nullptr;
    }
    // Nodes mostly hand out their names from a pool, so the same name tends
    // to come at the same address: an entry answers when the address and
    // the units both agree (the units are compared with the entry's own
    // copy, the address may have been freed and used again since).
    const auto address = reinterpret_cast<std::uintptr_t>(&name);
    // The low four bits are dropped because aligned addresses differ little there. Each address
    // has one slot, and a clash just overwrites it.
    NameCacheEntry& entry = m_nameCache[(address >> 4) % kNameCacheSize];
    // The table must agree too: each mode has its own, and elements and attributes are kept apart,
    // so one name can have different answers.
    if (entry.byName == &byName && entry.address == &name && entry.name == name) {
        return entry.rules;
    }
    const auto found = byName.find(name);
    entry.byName = &byName;
    entry.address = &name;
    entry.name = name;
    // A miss is cached as null, so names without rules are not looked up in the map each time.
    entry.rules = found != byName.end() ? &found->second : nullptr;
    return entry.rules;
}

// Finds the best rule for a node, or null if none matches. Only rules filed under the node's local
// name and those for any node of its kind are tried; the lookup ignores the namespace, so
// matches() still has to test the full pattern.
const OvrinXSLTTemplate* OvrinXSLTExecutor::findRule(const OvrinNode& node,
                                                     const OvrinXSLTRuleSet* rules,
                                                     int minPrecedence, int maxPrecedence) {
    if (rules == nullptr) {
        return nullptr;
    }
    using List = RuleList;
    const List* named = nullptr;
    const List* generic = nullptr;
    switch (node.getNodeType()) {
        case OvrinNode::ELEMENT_NODE:
            named = rulesNamed(rules->elementsByName, OvrinXSLTNames::localNameOf(node));
            generic = &rules->anyElement;
            break;
        case OvrinNode::ATTRIBUTE_NODE:
            named = rulesNamed(rules->attributesByName, OvrinXSLTNames::localNameOf(node));
            generic = &rules->anyAttribute;
            break;
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE:
            generic = &rules->text;
            break;
        case OvrinNode::COMMENT_NODE:
            generic = &rules->comment;
            break;
        case OvrinNode::PROCESSING_INSTRUCTION_NODE:
            generic = &rules->processingInstruction;
            break;
        case OvrinNode::DOCUMENT_NODE:
            generic = &rules->root;
            break;
        default:
            return nullptr;
    }
    static const List s_none;
    const List& a = named != nullptr ? *named : s_none;
    const List& b = *generic;
    std::size_t i = 0;
    std::size_t j = 0;
    // The two lists merged by rank: the first rule that matches wins.
    while (i < a.size() || j < b.size()) {
        // Takes the smaller rank from the two fronts: ranks 1, 4 in a and 2, 3 in b are tried as
        // 1, 2, 3, 4. This relies on both lists being sorted by rank.
        const OvrinXSLTRule* rule =
            j >= b.size() || (i < a.size() && a[i]->rank < b[j]->rank) ? a[i++] : b[j++];
        const int precedence = rule->owner->precedence;
        // The range is half open: with 2 and 5, rules of precedence 2, 3 and 4 are tried.
        if (maxPrecedence != 0 && (precedence < minPrecedence || precedence >= maxPrecedence)) {
            continue;
        }
        // Each pattern tried costs a step, so the budget also bounds the time spent on matching,
        // not just the instructions executed.
        step();
        if (!OvrinXSLTPattern::matches(*rule->alternative, node, *this)) {
            continue;
        }
        // Looking for ties means matching more patterns, which is wasted work when nobody receives
        // the warning. i and j are already past the chosen rule.
        if (m_messages != nullptr) {
            warnConflict(*rule, node, a, i, b, j);
        }
        return rule->owner;
    }
    return nullptr;
}

void OvrinXSLTExecutor::warnConflict(const OvrinXSLTRule& chosen, const OvrinNode& node,
                                     const std::vector<const OvrinXSLTRule*>& a, std::size_t i,
                                     const std::vector<const OvrinXSLTRule*>& b, std::size_t j) {
    // The rules after the chosen one in rank order, while they tie with it.
    const auto ties = [&](const OvrinXSLTRule& other) {
        // The same owner is no conflict: it is one template reached through two alternatives of
        // its pattern.
        return other.owner->precedence == chosen.owner->precedence &&
               other.priority == chosen.priority && other.owner != chosen.owner;
    };
    for (const auto* list : {&a, &b}) {
        for (std::size_t k = list == &a ? i : j; k < list->size() && ties(*(*list)[k]); ++k) {
            const OvrinXSLTRule& other = *(*list)[k];
            // The match is tested before the insert, so a pair is recorded only when it really
            // clashes on a node. After that the set keeps it from being reported again for other
            // nodes.
            if (!OvrinXSLTPattern::matches(*other.alternative, node, *this) ||
                !m_conflicts.insert({chosen.owner, other.owner}).second) {
                continue;
            }
            warn("two template rules of the same precedence and priority match <" +
                 node.getNodeName().toUTF8() + ">; the later one in the stylesheet is used");
        }
    }
}

const OvrinXSLTRuleSet* OvrinXSLTExecutor::rulesOf(const OvrinXSLTQName& mode) {
    // Modes are names of the compiled stylesheet (or the initial mode), so
    // the same mode is mostly the same object: the last answer is kept.
    if (&mode != m_lastMode) {
        m_lastMode = &mode;
        m_lastRules = m_stylesheet.findMode(mode);
    }
    return m_lastRules;
}

void OvrinXSLTExecutor::processNode(const OvrinNode& node, const OvrinXSLTRuleSet* rules,
                                    const OvrinXSLTQName& mode, const Params& params,
                                    int minPrecedence, int maxPrecedence) {
    const OvrinXSLTTemplate* rule = findRule(node, rules, minPrecedence, maxPrecedence);
    if (rule != nullptr) {
        instantiate(*rule, mode, params, true);
    } else {
        builtIn(node, mode);
    }
}

void OvrinXSLTExecutor::instantiate(const OvrinXSLTTemplate& rule, const OvrinXSLTQName& mode,
                                    const Params& params, bool isRule, Params* consumed) {
    // Counted before the shortcut for empty templates, so the limits apply to those as well.
    DepthGuard depth(m_depth);
    checkDepth();
    if (rule.body.empty() && rule.params.empty()) {
        // Nothing to bind and nothing to run (a rule that drops its nodes).
        return;
    }
    OvrinXSLTRestore<std::size_t> frame(m_frameBase);
    OvrinXSLTRestore<const OvrinXSLTTemplate*> current(m_currentRule);
    OvrinXSLTRestore<const OvrinXSLTQName*> currentMode(m_currentMode);
    // Locals below base belong to the callers. m_frameBase marks where this template's own begin,
    // and base is also the size to cut back to at the end.
    const std::size_t base = m_locals.size();
    m_frameBase = base;
    // A named template leaves m_currentRule as it was, while the mode is set in both cases.
    if (isRule) {
        m_currentRule = &rule;
    }
    m_currentMode = &mode;
    try {
        for (const OvrinXSLTInstruction& param : rule.params) {
            const Binding* given = nullptr;
            // The loop runs on after a hit, so the last of several values with the same name
            // counts. Values for names the template does not declare are ignored.
            for (const Binding& passed : params) {
                if (*passed.name == param.name) {
                    given = &passed;
                }
            }
            // A default is worked out only when no value was passed, and the parameters before it
            // are already in m_locals by then. If consumed is set it must point at the same vector
            // as params, because the position found in one is used in the other.
            if (given == nullptr) {
                push(param.name, bindingValue(param));
            } else if (consumed != nullptr) {
                // The caller is done with the value: it moves.
                push(param.name, std::move((*consumed)[given - params.data()].value));
            } else {
                push(param.name, given->value);
            }
        }
        execute(rule.body);
    } catch (...) {
        // m_locals has no guard object, so the bindings made here have to be removed by hand
        // before the exception goes on.
        m_locals.resize(base);
        throw;
    }
    m_locals.resize(base);
}

void OvrinXSLTExecutor::builtIn(const OvrinNode& node, const OvrinXSLTQName& mode) {
    switch (node.getNodeType()) {
        case OvrinNode::DOCUMENT_NODE:
        case OvrinNode::ELEMENT_NODE: {
            // Descending without a matching rule recurses as well, so a deeply nested source must
            // count against the same limits as templates do.
            DepthGuard depth(m_depth);
            checkDepth();
            std::vector<const OvrinNode*> children = takeList();
            childrenOf(node, children);
            static const std::vector<OvrinXSLTSortKey> s_unsorted;
            // The mode goes on to the children, but no parameters do. The list must stay untouched
            // until this returns, so it is given back only afterwards.
            applyTemplates(children, mode, Params(), s_unsorted);
            giveBack(std::move(children));
            break;
        }
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE:
        case OvrinNode::ATTRIBUTE_NODE:
            m_out->characters(OvrinXPath::stringValue(node), false);
            break;
        // Comments and processing instructions produce nothing unless a rule matches them.
        default:
            break;
    }
}

void OvrinXSLTExecutor::applyTemplates(const std::vector<const OvrinNode*>& selected,
                                       const OvrinXSLTQName& mode, const Params& params,
                                       const std::vector<OvrinXSLTSortKey>& sorts) {
    std::vector<const OvrinNode*> sorted;
    if (!sorts.empty()) {
        // Sorting works on a copy, so the caller's list keeps its order. It is done before the
        // loop changes m_context.
        sorted = selected;
        sort(sorted, sorts);
    }
    const std::vector<const OvrinNode*>& nodes = sorts.empty() ? selected : sorted;
    const OvrinXSLTRuleSet* rules = rulesOf(mode);
    OvrinXSLTRestore<Context> context(m_context);
    const std::size_t size = nodes.size();
    for (std::size_t i = 0; i < size; ++i) {
        // Positions count from 1 and follow the sorted order: the first of three nodes gets 1 of
        // 3.
        m_context = Context{nodes[i], i + 1, size};
        processNode(*nodes[i], rules, mode, params, 0, 0);
    }
}

void OvrinXSLTExecutor::callTemplate(const OvrinXSLTInstruction& instruction) {
    auto found = m_stylesheet.named.find(instruction.name.key());
    if (found == m_stylesheet.named.end()) {
        fail("no template is named '" + instruction.name.localName.toUTF8() + "'", &instruction);
    }
    // Evaluated into a local that is passed twice below, to be read and to be emptied, so large
    // values are moved rather than copied into the new frame.
    Params params = evaluateParams(instruction.params);
    // The current template rule stays: xsl:apply-imports inside a named
    // template works on the rule that called it.
    instantiate(*found->second, *m_currentMode, params, false, &params);
}

void OvrinXSLTExecutor::applyImports(const OvrinXSLTInstruction& instruction) {
    // A template without a pattern was never chosen by matching, so there is no rule whose imports
    // could be searched.
    if (m_currentRule == nullptr || !m_currentRule->hasPattern) {
        fail("xsl:apply-imports has no current template rule", &instruction);
    }
    const OvrinXSLTTemplate& rule = *m_currentRule;
    // An empty range means nothing was imported below this rule, so only the built-in behaviour is
    // left.
    if (rule.importFloor >= rule.precedence) {
        builtIn(*m_context.node, *m_currentMode);
        return;
    }
    // With a floor of 1 and a precedence of 3, only rules of precedence 1 and 2 are tried. The
    // rule found becomes the current one, so a further xsl:apply-imports inside it searches that
    // rule's own range.
    processNode(*m_context.node, rulesOf(*m_currentMode), *m_currentMode, Params(),
                rule.importFloor, rule.precedence);
}
