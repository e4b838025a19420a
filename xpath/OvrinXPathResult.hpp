// OvrinXPathResult: a value of one of the four XPath types, the result of
// an evaluation or the value of a variable.
//
// A node-set is held in document order without duplicates. Its nodes belong
// to their documents, except namespace nodes (OvrinXPathNamespaceNode),
// which the evaluator makes and the result owns: they stay valid as long as
// this result or a copy of it lives (copies share them). Results are values;
// a const result may be read from several threads at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ovrinxpath_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinNode;

class OVRINXPATH_EXPORT OvrinXPathResult {
public:
    enum Type { NODE_SET, BOOLEAN, NUMBER, STRING };

    // The empty node-set.
    OvrinXPathResult();
    static OvrinXPathResult fromBoolean(bool value);
    static OvrinXPathResult fromNumber(double value);
    static OvrinXPathResult fromString(const OvrinDOMString& value);
    // A node-set of the caller's nodes, in any order and with duplicates
    // allowed, of one document or several: it is put in document order here
    // (through DOMServices::isNodeAfter), nodes of different trees by the
    // address of their roots (see OvrinXPath.hpp).
    static OvrinXPathResult fromNodes(std::vector<const OvrinNode*> nodes);

    Type getType() const { return m_type; }
    bool isNodeSet() const { return m_type == NODE_SET; }

    // The nodes of a node-set, in document order; throws an
    // OvrinXPathException of kind TYPE when the value is not a node-set.
    const std::vector<const OvrinNode*>& getNodes() const;

    // The first node of a node-set, or null when it is empty; throws as
    // getNodes does.
    const OvrinNode* getFirstNode() const;

    // The value converted by XPath's boolean(), number() and string().
    bool toBoolean() const;
    double toNumber() const;
    OvrinDOMString toString() const;

private:
    friend class OvrinXPathEvaluator;

    // A node-set in document order without duplicates, with the storage of
    // the namespace nodes it refers to.
    static OvrinXPathResult fromOrderedNodes(std::vector<const OvrinNode*> nodes,
                                             std::shared_ptr<const void> keepAlive);

    Type m_type = NODE_SET;
    bool m_boolean = false;
    double m_number = 0;
    OvrinDOMString m_string;
    std::vector<const OvrinNode*> m_nodes;
    // Keeps the evaluator-made namespace nodes of m_nodes alive.
    std::shared_ptr<const void> m_keepAlive;
};
