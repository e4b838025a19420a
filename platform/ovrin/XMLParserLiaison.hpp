// XMLParserLiaison: the generic face of a parser liaison, the object that
// runs an XML parser for a document processor and owns the documents it
// makes. Parser-specific settings and operations are added by subclasses,
// after these.
//
// Ownership: documents returned by parseXMLStream, createDocument and
// createDOMFactory belong to the liaison until destroyDocument or reset.
// The execution context, entity resolver and error handler are not owned.
// Thread safety: defined by the implementing class; typically one thread at
// a time.
#pragma once

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "platform/ovrin/Resettable.hpp"

// Classes of the XML parser library; only passed through here.
class DocumentHandler;
class EntityResolver;
class ErrorHandler;
class InputSource;

class ExecutionContext;
class OvrinDocument;

class OVRIN_EXPORT XMLParserLiaison : public Resettable {
public:
    XMLParserLiaison();
    ~XMLParserLiaison() override;

    XMLParserLiaison(const XMLParserLiaison&) = delete;
    XMLParserLiaison& operator=(const XMLParserLiaison&) = delete;

    virtual ExecutionContext* getExecutionContext() const = 0;
    virtual void setExecutionContext(ExecutionContext& context) = 0;

    // Streams the input to `handler` without building a document.
    virtual void parseXMLStream(const InputSource& inputSource, DocumentHandler& handler,
                                const OvrinDOMString& identifier) = 0;
    // Parses the input into a document owned by the liaison; null when the
    // parse yields none.
    virtual OvrinDocument* parseXMLStream(const InputSource& inputSource,
                                          const OvrinDOMString& identifier) = 0;

    virtual OvrinDocument* createDocument() = 0;
    virtual OvrinDocument* createDOMFactory() = 0;
    virtual void destroyDocument(OvrinDocument* document) = 0;
    // Returns the number for the next document and advances it.
    virtual unsigned long getNextDocumentNumber() = 0;

    virtual int getIndent() const = 0;
    virtual void setIndent(int indent) = 0;
    virtual bool getUseValidation() const = 0;
    virtual void setUseValidation(bool useValidation) = 0;
    virtual OvrinDOMString getParserDescription() const = 0;
    virtual EntityResolver* getEntityResolver() const = 0;
    virtual void setEntityResolver(EntityResolver* resolver) = 0;
    virtual ErrorHandler* getErrorHandler() const = 0;
    virtual void setErrorHandler(ErrorHandler* handler) = 0;
};
