// OvrinXSLTExecutor: the state of one transformation, and the code that
// runs a compiled stylesheet over a source.
//
// The executor walks the compiled instructions recursively; the depth of
// template instantiations is bounded by the options' maxDepth, which bounds
// the C++ stack the walk takes. Variables live on a stack of bindings, one
// frame per template instantiation; global variables and parameters are
// evaluated when first referred to. XPath finds variables through the
// executor's variable resolver and the XSLT functions through its function
// resolver (OvrinXSLTFunctions); each evaluation gets a fresh XPath context,
// so that an evaluation started inside a function (key() building its
// index) leaves the one that called it alone.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathVariableResolver.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTMessageHandler.hpp"
#include "xslt/OvrinXSLTParameters.hpp"
#include "xslt/OvrinXSLTTransformOptions.hpp"
#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"
#include "xslt/internal/OvrinXSLTCopyScopes.hpp"
#include "xslt/internal/OvrinXSLTFunctions.hpp"
#include "xslt/internal/OvrinXSLTOutput.hpp"

class OvrinXSLTLoader;
class OvrinXSLTResultHandler;

class OvrinXSLTExecutor : public OvrinXSLTPattern::Evaluator {
public:
    OvrinXSLTExecutor(const OvrinXSLTCompiledStylesheet& stylesheet, OvrinXSLTLoader& loader,
                      OvrinXSLTMessageHandler* messages, const OvrinXSLTTransformOptions& options);
    ~OvrinXSLTExecutor() override;

    void run(const OvrinNode& source, OvrinXSLTResultHandler& out,
             const OvrinXSLTParameters& params);

    OvrinXPathResult evaluatePatternPart(const OvrinXSLTExpression& expression,
                                         const OvrinNode& contextNode) override;
    void patternStep() override { step(); }

private:
    friend class OvrinXSLTFunctions;

    struct Context {
        const OvrinNode* node = nullptr;
        std::size_t position = 1;
        std::size_t size = 1;
    };
    struct Binding {
        // The name in the compiled binding element.
        const OvrinXSLTQName* name = nullptr;
        OvrinXPathResult value;
        unsigned long serial = 0;
    };
    struct Global {
        enum State { UNSET, EVALUATING, SET } state = UNSET;
        Binding binding;
    };
    using Params = std::vector<Binding>;
    using KeyIndex = std::unordered_map<OvrinDOMString, std::vector<const OvrinNode*>>;

    class Variables : public OvrinXPathVariableResolver {
    public:
        explicit Variables(OvrinXSLTExecutor& executor) : m_executor(executor) {}
        const OvrinXPathResult* resolveVariable(const OvrinDOMString& namespaceURI,
                                                const OvrinDOMString& localName) const override;

    private:
        OvrinXSLTExecutor& m_executor;
    };

    // Evaluation.
    OvrinXPathResult evaluate(const OvrinXSLTExpression& expression);
    OvrinXPathResult evaluateAt(const OvrinXSLTExpression& expression, const Context& context);
    OvrinDOMString evaluateString(const OvrinXSLTExpression& expression);
    bool evaluateBoolean(const OvrinXSLTExpression& expression);
    double evaluateNumber(const OvrinXSLTExpression& expression);
    // Evaluates with a fresh XPath context for `context`, through
    // `evaluate(path, xpathContext)`, and gives XPath's errors their kind.
    template <class Result, class Evaluate>
    Result evaluateWith(const OvrinXSLTExpression& expression, const Context& context,
                        Evaluate evaluate);
    OvrinDOMString valueTemplate(const OvrinXSLTAttributeValueTemplate& avt);
    const Binding* lookup(const OvrinDOMString& namespaceURI, const OvrinDOMString& localName);
    // The index of key `name` over the document `root`, made when first
    // asked for.
    const KeyIndex& keyIndex(const OvrinDOMString& name, const OvrinNode& root);
    OvrinXPathResult bindingValue(const OvrinXSLTInstruction& binding);
    // Runs `body` with its result going to `handler`.
    void executeInto(OvrinXSLTResultHandler& handler,
                     const std::vector<OvrinXSLTInstruction>& body);
    OvrinXPathResult fragment(const std::vector<OvrinXSLTInstruction>& body);
    OvrinDOMString textOf(const std::vector<OvrinXSLTInstruction>& body,
                          const OvrinXSLTInstruction& from);
    void push(const OvrinXSLTQName& name, OvrinXPathResult value);
    Params evaluateParams(const std::vector<OvrinXSLTInstruction>& params);

    // Templates.
    void applyTemplates(const std::vector<const OvrinNode*>& selected, const OvrinXSLTQName& mode,
                        const Params& params, const std::vector<OvrinXSLTSortKey>& sorts);
    void processNode(const OvrinNode& node, const OvrinXSLTRuleSet* rules,
                     const OvrinXSLTQName& mode, const Params& params, int minPrecedence,
                     int maxPrecedence);
    // The rules of `mode` (an object that lives while the transformation runs).
    const OvrinXSLTRuleSet* rulesOf(const OvrinXSLTQName& mode);
    const OvrinXSLTTemplate* findRule(const OvrinNode& node, const OvrinXSLTRuleSet* rules,
                                      int minPrecedence, int maxPrecedence);
    using RuleList = std::vector<const OvrinXSLTRule*>;
    using RulesByName = std::unordered_map<OvrinDOMString, RuleList>;
    // The rules `byName` files under `name`, or null; through m_nameCache.
    const RuleList* rulesNamed(const RulesByName& byName, const OvrinDOMString& name);
    // Warns, once for a pair of templates, when a rule after the chosen one
    // in lists `a` (from i) and `b` (from j) ties with it and also matches.
    void warnConflict(const OvrinXSLTRule& chosen, const OvrinNode& node,
                      const std::vector<const OvrinXSLTRule*>& a, std::size_t i,
                      const std::vector<const OvrinXSLTRule*>& b, std::size_t j);
    // `isRule`: the template becomes the current template rule (not so for
    // xsl:call-template). `consumed`: `params` itself, when the caller lets
    // the values move.
    void instantiate(const OvrinXSLTTemplate& rule, const OvrinXSLTQName& mode,
                     const Params& params, bool isRule, Params* consumed = nullptr);
    void builtIn(const OvrinNode& node, const OvrinXSLTQName& mode);
    void callTemplate(const OvrinXSLTInstruction& instruction);
    void applyImports(const OvrinXSLTInstruction& instruction);
    void sort(std::vector<const OvrinNode*>& nodes, const std::vector<OvrinXSLTSortKey>& keys);
    // The children of `node` in the XPath data model.
    void childrenOf(const OvrinNode& node, std::vector<const OvrinNode*>& out);
    // An empty list for children, one used before when there is one; and
    // the list given back once the walk is done with it.
    std::vector<const OvrinNode*> takeList();
    void giveBack(std::vector<const OvrinNode*>&& list);
    // Whether xsl:strip-space removes the whitespace-only text node.
    bool isStripped(const OvrinNode& node);

    // Instructions (OvrinXSLTExecutorInstructions.cpp).
    void execute(const std::vector<OvrinXSLTInstruction>& body);
    void executeOne(const OvrinXSLTInstruction& instruction);
    void forEach(const OvrinXSLTInstruction& instruction);
    void literalElement(const OvrinXSLTInstruction& instruction);
    void element(const OvrinXSLTInstruction& instruction);
    void attribute(const OvrinXSLTInstruction& instruction);
    // The value an xsl:attribute's content makes.
    OvrinDOMString attributeText(const OvrinXSLTInstruction& instruction);
    void useAttributeSets(const std::vector<OvrinXSLTQName>& names, std::size_t depth = 0);
    void copy(const OvrinXSLTInstruction& instruction);
    void copyOf(const OvrinXSLTInstruction& instruction);
    void copyNode(const OvrinNode& node);
    void copyNamespaces(const OvrinNode& element, bool all);
    void message(const OvrinXSLTInstruction& instruction);
    void number(const OvrinXSLTInstruction& instruction);
    void unknown(const OvrinXSLTInstruction& instruction);
    bool computedName(const OvrinXSLTInstruction& instruction, bool isElement,
                      OvrinDOMString& namespaceURI, OvrinDOMString& qualifiedName);

    // Limits and reports.
    static constexpr std::uintptr_t kStackMargin = 512 * 1024;
    void step();
    void checkDepth();
    void checkStack();
    void warn(const std::string& text, const OvrinXSLTInstruction* at = nullptr);
    [[noreturn]] void fail(const std::string& text, const OvrinXSLTInstruction* at = nullptr,
                           OvrinXSLTException::Kind kind = OvrinXSLTException::DYNAMIC_ERROR);

    const OvrinXSLTCompiledStylesheet& m_stylesheet;
    OvrinXSLTLoader& m_loader;
    OvrinXSLTMessageHandler* m_messages;
    const OvrinXSLTTransformOptions& m_options;
    const OvrinXSLTParameters* m_params = nullptr;

    Context m_context;
    const OvrinNode* m_root = nullptr;
    const OvrinXSLTTemplate* m_currentRule = nullptr;
    const OvrinXSLTQName* m_currentMode = nullptr;
    const OvrinXSLTQName* m_lastMode = nullptr;
    const OvrinXSLTRuleSet* m_lastRules = nullptr;
    OvrinXSLTOutput* m_out = nullptr;
    // The namespaces in scope at the elements xsl:copy is copying.
    OvrinXSLTCopyScopes m_copyScopes;

    // A deque, so that a value handed to XPath stays where it is while
    // bindings are added during the evaluation.
    std::deque<Binding> m_locals;
    std::size_t m_frameBase = 0;
    std::vector<Global> m_globals;
    unsigned long m_nextSerial = 1;
    Variables m_variables{*this};
    OvrinXSLTFunctions m_functions{this};
    // current(), and the module of the expression being evaluated.
    const OvrinNode* m_current = nullptr;
    const std::string* m_moduleURI = nullptr;
    std::unordered_map<OvrinDOMString, std::unordered_map<const OvrinNode*, KeyIndex>> m_keys;

    // Recent answers of rulesNamed, by the address of the name asked for.
    struct NameCacheEntry {
        const RulesByName* byName = nullptr;
        const OvrinDOMString* address = nullptr;
        OvrinDOMString name;
        const RuleList* rules = nullptr;
    };
    static constexpr std::size_t kNameCacheSize = 64;
    NameCacheEntry m_nameCache[kNameCacheSize];
    // Lists of children that the walk has done with, for reuse.
    std::vector<std::vector<const OvrinNode*>> m_spareLists;

    std::vector<std::unique_ptr<OvrinXSLTTreeDocument>> m_fragments;
    std::set<std::pair<const OvrinXSLTTemplate*, const OvrinXSLTTemplate*>> m_conflicts;
    std::size_t m_depth = 0;
    // The low end of the stack of the thread running the transformation.
    std::uintptr_t m_stackLow = 0;
    unsigned long long m_steps = 0;
};
