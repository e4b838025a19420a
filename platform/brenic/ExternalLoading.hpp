#pragma once

// ExternalLoading: which external resources a parser may read by itself.
//
// A document names files through its DTD: an external DTD subset, external
// parameter entities, external general entities. Read without a second
// thought, a hostile document makes a parser copy a local file (a key, a
// password file) into the document it hands the application. This setting
// says what the parser reads when no entity resolver answers for a resource;
// an entity resolver the application sets is asked first, whatever the
// setting, and what it returns is read. The network is never used, and only
// regular files are read (see LocalFileInputSource). A resource the setting
// refuses is reported as a warning (an error when validating) and left out,
// as a missing file is: an external general entity's reference stays, empty.
//
// Both parsers take it (setExternalLoading); their headers give the default.
// Thread contract: a plain value.

enum class ExternalLoading : unsigned char {
    // Nothing external is read: no DTD subset, no entity.
    None,
    // The external DTD subset and external parameter entities, from local
    // files; external general entities are not read.
    DtdAndParameterEntities,
    // Every external resource that is a local file: DTD subset, parameter
    // and general entities.
    AllLocal
};
