// The evaluation side of OvrinXSLTExecutor: variables (local frames and
// globals evaluated when first used), XPath evaluations with the executor's
// resolvers, attribute value templates and the indexes of xsl:key.
#include "interface/OvrinNamedNodeMap.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xslt/internal/OvrinXSLTExecutor.hpp"
#include "xslt/internal/OvrinXSLTRestore.hpp"

// Finds a variable by name, innermost first: the locals of the current frame, then the globals of
// the stylesheet. Returns nullptr when neither has the name, which leaves the error to the caller.
// A global has no value until it is first looked up here, so a lookup can run instructions and
// XPath evaluations and can throw.
const OvrinXSLTExecutor::Binding* OvrinXSLTExecutor::lookup(const OvrinDOMString& namespaceURI,
                                                            const OvrinDOMString& localName) {
    const auto named = [&](const OvrinXSLTQName& name) {
        return name.localName == localName && name.namespaceURI == namespaceURI;
    };
    // Goes from the newest binding down, so an inner variable hides an outer one of the same name.
    // With m_frameBase 3 and five locals, slots 4 and 3 are tried; slots 0 to 2 belong to callers
    // and stay invisible.
    for (std::size_t i = m_locals.size(); i > m_frameBase; --i) {
        if (named(*m_locals[i - 1].name)) {
            return &m_locals[i - 1];
        }
    }
    std::size_t index = 0;
    while (index < m_stylesheet.globals.size() &&
           !named(m_stylesheet.globals[index].binding.name)) {
        ++index;
    }
    if (index == m_stylesheet.globals.size()) {
        return nullptr;
    }
    // m_globals runs parallel to m_stylesheet.globals: the same index gives the definition in one
    // and its value and state in the other.
    Global& global = m_globals[index];
    if (global.state == Global::SET) {
        return &global.binding;
    }
    const OvrinXSLTInstruction& binding = m_stylesheet.globals[index].binding;
    // This state is met only when evaluating the global has led back to it, as when $a uses $b and
    // $b uses $a. Without the check the recursion would not end.
    if (global.state == Global::EVALUATING) {
        fail("the global variable $" + binding.name.localName.toUTF8() + " depends on itself",
             &binding);
    }
    global.state = Global::EVALUATING;
    // A global is evaluated at the root, with no local variable in scope.
    OvrinXSLTRestore<Context> context(m_context);
    OvrinXSLTRestore<std::size_t> frame(m_frameBase);
    OvrinXSLTRestore<const OvrinXSLTTemplate*> rule(m_currentRule);
    m_context = Context{m_root, 1, 1};
    // Moving the frame base to the end hides the locals without removing them. Whichever template
    // first uses the global, it gets the same scope and so the same value.
    m_frameBase = m_locals.size();
    m_currentRule = nullptr;
    OvrinXPathResult value;
    // Only an xsl:param can take a value from outside; an xsl:variable of the same name keeps its
    // own definition.
    const OvrinXSLTParameters::Parameter* given =
        binding.kind == OvrinXSLTInstruction::PARAM
            ? m_params->find(binding.name.namespaceURI, binding.name.localName)
            : nullptr;
    if (given == nullptr) {
        value = bindingValue(binding);
    } else if (!given->isExpression) {
        // A parameter that is not an expression is taken literally: the text 1+1 stays those three
        // characters and is not computed.
        value = OvrinXPathResult::fromString(given->value);
    } else {
        // An expression parameter is compiled here, on first use of the global, so a syntax error
        // in it surfaces only if the stylesheet reads that parameter.
        OvrinXPathContext staticContext;
        staticContext.setFunctionResolver(&OvrinXSLTFunctions::names());
        OvrinXSLTExpression parameter;
        try {
            parameter.path = std::make_shared<const OvrinXPath>(
                OvrinXPath::compile(given->value, staticContext));
        } catch (const OvrinXPathException& e) {
            fail("the parameter " + binding.name.localName.toUTF8() + " = '" +
                 given->value.toUTF8() + "': " + e.getMessage());
        }
        value = evaluate(parameter);
    }
    global.binding = Binding{&binding.name, std::move(value), m_nextSerial++};
    // Set only after the value is stored, so that a lookup which sees SET can return the binding
    // at once.
    global.state = Global::SET;
    return &global.binding;
}

// Lets XPath evaluations read variables through lookup(), so a reference inside an expression may
// start the evaluation of a global.
const OvrinXPathResult* OvrinXSLTExecutor::Variables::resolveVariable(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) const {
    const Binding* binding = m_executor.lookup(namespaceURI, localName);
    return binding != nullptr ? &binding->value : nullptr;
}

// The shared path of the XPath evaluations: it builds the context, runs the given callable and
// turns XPath errors into executor errors. The callable picks the result type, so that a boolean,
// number or string can be asked for directly rather than converted from a general result.
template <class Result, class Evaluate>
Result OvrinXSLTExecutor::evaluateWith(const OvrinXSLTExpression& expression,
                                       const Context& context, Evaluate evaluate) {
    OvrinXPathContext xpath(*context.node);
    xpath.setPosition(context.position, context.size);
    if (expression.namespaces != nullptr) {
        xpath.setNamespaceNode(*expression.namespaces);
    }
    xpath.setVariableResolver(&m_variables);
    xpath.setFunctionResolver(&m_functions);
    // A budget of 0 means that none was given, so the evaluator's own setting is left alone.
    if (m_options.stepBudget != 0) {
        xpath.setMaxSteps(m_options.stepBudget);
    }
    xpath.setCancelFlag(m_options.cancel);
    OvrinXSLTRestore<const OvrinNode*> current(m_current);
    OvrinXSLTRestore<const std::string*> module(m_moduleURI);
    // The current node comes from m_context, while the XPath context node comes from the argument.
    // The two differ when a caller passes a context of its own, as evaluatePatternPart() does.
    m_current = m_context.node;
    m_moduleURI = expression.moduleURI;
    try {
        // The value is complete before the guards above put back m_current and m_moduleURI; this
        // matters because evaluations nest through variables and functions.
        return evaluate(*expression.path, xpath);
    } catch (const OvrinXSLTException&) {
        throw;
    } catch (const OvrinXPathException& e) {
        OvrinXSLTException::Kind kind = OvrinXSLTException::DYNAMIC_ERROR;
        // The evaluator reports both kinds of stop as STOPPED. The flag tells them apart: if it is
        // set the run was cancelled, otherwise the steps ran out.
        if (e.getKind() == OvrinXPathException::STOPPED) {
            kind = m_options.cancel != nullptr && m_options.cancel->load()
                       ? OvrinXSLTException::CANCELLED
                       : OvrinXSLTException::STEP_BUDGET;
        }
        throw OvrinXSLTException(
            kind, "'" + expression.text().toUTF8() + "': " + e.getMessage(),
            expression.moduleURI != nullptr ? *expression.moduleURI : std::string());
    }
}

OvrinXPathResult OvrinXSLTExecutor::evaluateAt(const OvrinXSLTExpression& expression,
                                               const Context& context) {
    return evaluateWith<OvrinXPathResult>(
        expression, context, [](const OvrinXPath& path, const OvrinXPathContext& xpath) {
            return path.evaluate(xpath);
        });
}

bool OvrinXSLTExecutor::evaluateBoolean(const OvrinXSLTExpression& expression) {
    return evaluateWith<bool>(expression, m_context,
                              [](const OvrinXPath& path, const OvrinXPathContext& xpath) {
                                  return path.evaluateBoolean(xpath);
                              });
}

double OvrinXSLTExecutor::evaluateNumber(const OvrinXSLTExpression& expression) {
    return evaluateWith<double>(expression, m_context,
                                [](const OvrinXPath& path, const OvrinXPathContext& xpath) {
                                    return path.evaluateNumber(xpath);
                                });
}

OvrinXPathResult OvrinXSLTExecutor::evaluate(const OvrinXSLTExpression& expression) {
    return evaluateAt(expression, m_context);
}

// The node is evaluated as the only one in its list, so position() and last() are both 1 here.
OvrinXPathResult OvrinXSLTExecutor::evaluatePatternPart(const OvrinXSLTExpression& expression,
                                                        const OvrinNode& contextNode) {
    return evaluateAt(expression, Context{&contextNode, 1, 1});
}

// Gives the index of one key name for one document, from string value to the nodes having it. It
// is built on the first request and kept in m_keys under the name and the root, so later calls
// cost only the two finds. An unknown key name fails.
const OvrinXSLTExecutor::KeyIndex& OvrinXSLTExecutor::keyIndex(const OvrinDOMString& name,
                                                               const OvrinNode& root) {
    auto definitions = m_stylesheet.keys.find(name);
    if (definitions == m_stylesheet.keys.end()) {
        fail("no key is named '" + name.toUTF8() + "'");
    }
    auto& byDocument = m_keys[name];
    auto found = byDocument.find(&root);
    if (found != byDocument.end()) {
        return found->second;
    }
    KeyIndex index;
    // Every node of the document, attributes too, in document order.
    const auto visit = [&](const OvrinNode& node) {
        // Several xsl:key elements may share a name; their entries go into the same index, and a
        // node may match more than one of them.
        for (const OvrinXSLTKey& key : definitions->second) {
            if (!key.match.matches(node, *this)) {
                continue;
            }
            const OvrinXPathResult use = evaluateAt(key.use, Context{&node, 1, 1});
            if (!use.isNodeSet()) {
                index[use.toString()].push_back(&node);
                continue;
            }
            // A node-set enters the node once for each of its members, under that member's string
            // value. If use selects two nodes with the texts x and y, the node is found under
            // both.
            for (const OvrinNode* value : use.getNodes()) {
                index[OvrinXPath::stringValue(*value)].push_back(&node);
            }
        }
    };
    // An explicit stack keeps the depth of the document off the C++ stack.
    std::vector<const OvrinNode*> pending{&root};
    while (!pending.empty()) {
        const OvrinNode* node = pending.back();
        pending.pop_back();
        visit(*node);
        if (const OvrinNamedNodeMap* attributes = node->getAttributes()) {
            for (unsigned int i = 0; i < attributes->getLength(); ++i) {
                // Namespace declarations are attributes in the DOM but not in the XPath data
                // model, so they are not offered to the patterns.
                if (!OvrinXSLTNames::isNamespaceDeclaration(*attributes->item(i))) {
                    visit(*attributes->item(i));
                }
            }
        }
        std::vector<const OvrinNode*> children;
        for (const OvrinNode* child = node->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            children.push_back(child);
        }
        // Pushed in reverse because the stack gives back the last one first: children a, b, c go
        // in as c, b, a, and a is visited next, with its whole subtree before b.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    // Stored only when the walk is complete, so an error on the way leaves no partial index
    // behind.
    return byDocument.emplace(&root, std::move(index)).first->second;
}

OvrinDOMString OvrinXSLTExecutor::evaluateString(const OvrinXSLTExpression& expression) {
    // The shortcuts give what the evaluator would, without making one; they
    // are not taken when a step budget or a cancellation flag is given, so
    // that those are checked exactly where they always were.
    if (expression.shortcut != OvrinXSLTExpression::NONE && m_options.stepBudget == 0 &&
        m_options.cancel == nullptr) {
        if (expression.shortcut == OvrinXSLTExpression::VARIABLE) {
            // A string is its own string value; other values, and a name
            // bound nowhere (an error), go to the evaluator below.
            const Binding* binding = lookup(OvrinDOMString(), expression.variable);
            if (binding != nullptr && binding->value.getType() == OvrinXPathResult::STRING) {
                return binding->value.toString();
            }
        } else {
            const OvrinNode& node = *m_context.node;
            if (expression.shortcut == OvrinXSLTExpression::CONTEXT_STRING) {
                return OvrinXPath::stringValue(node);
            }
            // The remaining shortcut wants the node's name. Text, comment and document nodes have
            // none in XPath, whereas the DOM would give names such as #text.
            switch (node.getNodeType()) {
                case OvrinNode::ELEMENT_NODE:
                case OvrinNode::ATTRIBUTE_NODE:
                case OvrinNode::PROCESSING_INSTRUCTION_NODE:
                    return node.getNodeName();
                case OvrinNode::TEXT_NODE:
                case OvrinNode::COMMENT_NODE:
                case OvrinNode::DOCUMENT_NODE:
                    return OvrinDOMString();
                default:
                    break;  // the evaluator's own answer for the other kinds
            }
        }
    }
    return evaluateWith<OvrinDOMString>(expression, m_context,
                                        [](const OvrinXPath& path, const OvrinXPathContext& xpath) {
                                            return path.evaluateString(xpath);
                                        });
}

// Joins the parts in order, evaluating the expressions at the current context: a{$n}b with $n = 7
// gives a7b. No parts at all give an empty string.
OvrinDOMString OvrinXSLTExecutor::valueTemplate(const OvrinXSLTAttributeValueTemplate& avt) {
    // A template of one literal is the usual case and needs no joining.
    if (avt.parts.size() == 1 && avt.parts[0].expression.empty()) {
        return avt.parts[0].literal;
    }
    OvrinDOMString out;
    for (const OvrinXSLTAttributeValueTemplate::Part& part : avt.parts) {
        if (part.expression.empty()) {
            out.append(part.literal);
        } else {
            out.append(evaluateString(part.expression));
        }
    }
    return out;
}
