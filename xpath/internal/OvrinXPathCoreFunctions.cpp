/*
 * Looks up XPath's core functions by name and turns a parsed call into a typed one. A single table
 * supplies the argument limits and the result type; `find` returns a row of it, and `resolve`
 * checks the call against that row, then marks which parts of the evaluation context the function
 * itself reads.
 */
#include "xpath/internal/OvrinXPathCoreFunctions.hpp"

#include <string>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathException.hpp"

namespace {

using Expr = OvrinXPathExprNode;

// The largest std::size_t, so `count > info.maxArgs` can never hold for a function without an
// upper limit.
constexpr std::size_t kMany = static_cast<std::size_t>(-1);

// The result type also steers OvrinXPathAnalysis::finishStep: a predicate that is a NUMBER_TYPE
// call, such as [string-length()], makes its step depend on positions, while a BOOLEAN or STRING
// one need not.
const OvrinXPathCoreFunctions::Info kFunctions[] = {
    {u"last", Expr::F_LAST, 0, 0, Expr::NUMBER_TYPE},
    {u"position", Expr::F_POSITION, 0, 0, Expr::NUMBER_TYPE},
    {u"count", Expr::F_COUNT, 1, 1, Expr::NUMBER_TYPE},
    {u"id", Expr::F_ID, 1, 1, Expr::NODE_SET},
    {u"local-name", Expr::F_LOCAL_NAME, 0, 1, Expr::STRING},
    {u"namespace-uri", Expr::F_NAMESPACE_URI, 0, 1, Expr::STRING},
    {u"name", Expr::F_NAME, 0, 1, Expr::STRING},
    {u"string", Expr::F_STRING, 0, 1, Expr::STRING},
    {u"concat", Expr::F_CONCAT, 2, kMany, Expr::STRING},
    {u"starts-with", Expr::F_STARTS_WITH, 2, 2, Expr::BOOLEAN},
    {u"contains", Expr::F_CONTAINS, 2, 2, Expr::BOOLEAN},
    {u"substring-before", Expr::F_SUBSTRING_BEFORE, 2, 2, Expr::STRING},
    {u"substring-after", Expr::F_SUBSTRING_AFTER, 2, 2, Expr::STRING},
    {u"substring", Expr::F_SUBSTRING, 2, 3, Expr::STRING},
    {u"string-length", Expr::F_STRING_LENGTH, 0, 1, Expr::NUMBER_TYPE},
    {u"normalize-space", Expr::F_NORMALIZE_SPACE, 0, 1, Expr::STRING},
    {u"translate", Expr::F_TRANSLATE, 3, 3, Expr::STRING},
    {u"boolean", Expr::F_BOOLEAN, 1, 1, Expr::BOOLEAN},
    {u"not", Expr::F_NOT, 1, 1, Expr::BOOLEAN},
    {u"true", Expr::F_TRUE, 0, 0, Expr::BOOLEAN},
    {u"false", Expr::F_FALSE, 0, 0, Expr::BOOLEAN},
    {u"lang", Expr::F_LANG, 1, 1, Expr::BOOLEAN},
    {u"number", Expr::F_NUMBER, 0, 1, Expr::NUMBER_TYPE},
    {u"sum", Expr::F_SUM, 1, 1, Expr::NUMBER_TYPE},
    {u"floor", Expr::F_FLOOR, 1, 1, Expr::NUMBER_TYPE},
    {u"ceiling", Expr::F_CEILING, 1, 1, Expr::NUMBER_TYPE},
    {u"round", Expr::F_ROUND, 1, 1, Expr::NUMBER_TYPE},
};

}  // namespace

// Matches the exact name, case included. The row returned lives in a static table, so the pointer
// stays valid and nobody frees it.
const OvrinXPathCoreFunctions::Info* OvrinXPathCoreFunctions::find(std::u16string_view name) {
    for (const Info& candidate : kFunctions) {
        if (name == candidate.name) {
            return &candidate;
        }
    }
    return nullptr;
}

void OvrinXPathCoreFunctions::resolve(const Info& info, std::u16string_view name,
                                      OvrinXPathExprNode& node) {
    node.function = info.function;
    node.type = info.type;
    // The arguments must already be attached to the node, since their count is taken from its
    // operands.
    std::size_t count = node.operands.size();
    if (count < info.minArgs || count > info.maxArgs) {
        std::string expected;
        if (info.minArgs == info.maxArgs) {
            expected = std::to_string(info.minArgs);
        } else if (info.maxArgs == kMany) {
            expected = "at least " + std::to_string(info.minArgs);
        } else {
            // Reads correctly because the ranges in the table span just two counts, as in "2 or 3"
            // for substring; a wider range would need other wording.
            expected = std::to_string(info.minArgs) + " or " + std::to_string(info.maxArgs);
        }
        // Calling not() with two arguments gives "not() takes 1 argument, not 2". The name is
        // passed with its length because a string view need not end in a null.
        throw OvrinXPathException(
            OvrinXPathException::ARITY,
            OvrinDOMString(name.data(), static_cast<OvrinDOMString::size_type>(name.size()))
                    .toUTF8() +
                "() takes " + expected + " argument" + (expected == "1" ? "" : "s") + ", not " +
                std::to_string(count),
            node.offset);
    }
    // These flags matter to OvrinXPathAnalysis: a node-set carrying one of them gets no cache
    // slot, and a predicate with usesPosition or usesLast keeps its step from being position-free.
    // Flags are only ever set here, and the operands' own flags are not looked at.
    switch (info.function) {
        case Expr::F_POSITION:
            node.usesPosition = true;
            break;
        case Expr::F_LAST:
            node.usesLast = true;
            break;
        case Expr::F_LANG:
            node.usesContextNode = true;
            break;
        case Expr::F_LOCAL_NAME:
        case Expr::F_NAMESPACE_URI:
        case Expr::F_NAME:
        case Expr::F_STRING:
        case Expr::F_STRING_LENGTH:
        case Expr::F_NORMALIZE_SPACE:
        case Expr::F_NUMBER:
            // Without an argument these functions work on the context node: string() depends on
            // it, whereas string(1) does not.
            if (count == 0) {
                node.usesContextNode = true;
            }
            break;
        default:
            break;
    }
}
