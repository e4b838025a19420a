// OvrinXSLTTextCollector: a result handler that keeps only text, for the
// content of xsl:attribute, xsl:comment, xsl:processing-instruction and
// xsl:message. Anything else it is given is dropped with its content, the
// recovery XSLT 1.0 allows (§7.1.3, §7.3, §7.4), and counted so that the
// caller can warn.
#pragma once

#include "xslt/OvrinXSLTResultHandler.hpp"

class OvrinXSLTTextCollector : public OvrinXSLTResultHandler {
public:
    OvrinDOMString text;
    unsigned long dropped = 0;

    void startDocument() override {}
    void endDocument() override {}
    void startElement(const OvrinDOMString&, const OvrinDOMString&) override {
        ++m_depth;
        ++dropped;
    }
    void namespaceDeclaration(const OvrinDOMString&, const OvrinDOMString&) override {}
    void attribute(const OvrinDOMString&, const OvrinDOMString&, const OvrinDOMString&) override {}
    void endElement(const OvrinDOMString&, const OvrinDOMString&) override { --m_depth; }
    void characters(const OvrinDOMString& data, bool) override {
        if (m_depth == 0) {
            text.append(data);
        }
    }
    void comment(const OvrinDOMString&) override { ++dropped; }
    void processingInstruction(const OvrinDOMString&, const OvrinDOMString&) override { ++dropped; }

private:
    unsigned long m_depth = 0;
};
