/*
 * Implements the whole document type interface with empty answers and counts the calls. An
 * override either raises the counter itself or returns through one of four private helpers that do
 * so, which makes the counter the total over all operations. A test hands the object over, runs
 * the code under test and then compares the counter with zero.
 */
#pragma once

// A document type node that is nothing but an object of the interface: every
// operation answers with nothing, and counts that it was asked. It stands in
// wherever a test needs some OvrinDocumentType and checks that it is not
// used.

#include "interface/OvrinDocumentType.hpp"

// An override added here has to count as well, or a call to it would go unnoticed.
class FakeDocumentType : public OvrinDocumentType {
public:
    // Mutable because the const getters count too. It is a plain int, so calls from several
    // threads at once would race.
    mutable int calls = 0;

    const OvrinDOMString& getNodeName() const override { return none(); }
    const OvrinDOMString& getNodeValue() const override { return none(); }
    // The one answer with content: the node still reports the kind that its class stands for, and
    // asking for it counts as use.
    NodeType getNodeType() const override {
        ++calls;
        return DOCUMENT_TYPE_NODE;
    }
    OvrinNode* getParentNode() const override { return noNode(); }
    const OvrinNodeList* getChildNodes() const override {
        ++calls;
        return nullptr;
    }
    OvrinNode* getFirstChild() const override { return noNode(); }
    OvrinNode* getLastChild() const override { return noNode(); }
    OvrinNode* getPreviousSibling() const override { return noNode(); }
    OvrinNode* getNextSibling() const override { return noNode(); }
    const OvrinNamedNodeMap* getAttributes() const override { return noMap(); }
    OvrinDocument* getOwnerDocument() const override {
        ++calls;
        return nullptr;
    }
    // No copy is made; the caller gets null whether or not a deep clone was asked for.
    OvrinNode* cloneNode(bool) const override { return noNode(); }
    OvrinNode* insertBefore(OvrinNode*, OvrinNode*) override { return noNode(); }
    OvrinNode* replaceChild(OvrinNode*, OvrinNode*) override { return noNode(); }
    OvrinNode* removeChild(OvrinNode*) override { return noNode(); }
    OvrinNode* appendChild(OvrinNode*) override { return noNode(); }
    bool hasChildNodes() const override { return no(); }
    void setNodeValue(const OvrinDOMString&) override { ++calls; }
    void normalize() override { ++calls; }
    bool supports(const OvrinDOMString&, const OvrinDOMString&) const override { return no(); }
    const OvrinDOMString& getNamespaceURI() const override { return none(); }
    const OvrinDOMString& getPrefix() const override { return none(); }
    const OvrinDOMString& getLocalName() const override { return none(); }
    void setPrefix(const OvrinDOMString&) override { ++calls; }
    bool isIndexed() const override { return no(); }
    unsigned long getIndex() const override {
        ++calls;
        return 0;
    }

    const OvrinDOMString& getName() const override { return none(); }
    const OvrinNamedNodeMap* getEntities() const override { return noMap(); }
    const OvrinNamedNodeMap* getNotations() const override { return noMap(); }
    const OvrinDOMString& getPublicId() const override { return none(); }
    const OvrinDOMString& getSystemId() const override { return none(); }
    const OvrinDOMString& getInternalSubset() const override { return none(); }

private:
    // The getters return a reference, so the empty string must outlive the call; a local one would
    // leave the reference dangling.
    const OvrinDOMString& none() const {
        ++calls;
        return OvrinDOMString::emptyString();
    }
    OvrinNode* noNode() const {
        ++calls;
        return nullptr;
    }
    const OvrinNamedNodeMap* noMap() const {
        ++calls;
        return nullptr;
    }
    // Answers the yes-or-no questions: no children, no supported feature, not indexed.
    bool no() const {
        ++calls;
        return false;
    }
};
