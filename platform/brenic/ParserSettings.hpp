#pragma once

// ParserSettings: the settings that DOMParser and SAXParser share, held by
// each parser and handed to the libxml2 driver as they are.
//
// The resolver and the error handler are not owned: they must outlive every
// parse that uses them.
//
// Thread-safety: a plain value; one thread at a time per object.

#include <optional>

#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/ExternalLoading.hpp"

struct ParserSettings {
    // Validate against the DTD (validity problems go to the error handler
    // as errors).
    bool validate = false;
    bool namespaces = false;
    // Stop at the first fatal error; otherwise libxml2 recovers and the
    // parse goes on.
    bool exitOnFirstFatalError = true;
    // What is read from local files when the resolver does not answer, as
    // the caller set it; unset, the level follows validation (below).
    std::optional<ExternalLoading> externalLoading;
    EntityResolver* entityResolver = nullptr;
    ErrorHandler* errorHandler = nullptr;

    // The level a parse uses: the one set, or else the external DTD subset
    // and parameter entities when validating (validity needs the whole DTD)
    // and nothing external otherwise.
    ExternalLoading effectiveExternalLoading() const {
        if (externalLoading) {
            return *externalLoading;
        }
        return validate ? ExternalLoading::DtdAndParameterEntities : ExternalLoading::None;
    }
};
