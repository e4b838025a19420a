#pragma once

// ExternalLoading: which external resources a parser may read by itself.
//
// A document names files through its DTD: an external DTD subset, external
// parameter entities, external general entities. Read without a second
// thought, a hostile document makes a parser copy a local file (a key, a
// password file) into the document it hands the application. This setting
// says what the parser reads when no entity resolver answers for a resource;
// an entity resolver the application sets is asked first, whatever the
// setting, and the InputSource it returns is read; a resource it redirects
// to (EntityResolver::redirectEntity, as CatalogEntityResolver answers) is
// read under this setting, as if the document had named it. The network is
// never used, and only
// regular files are read (see LocalFileInputSource). A resource the setting
// refuses is reported as a warning (an error when validating) that names the
// level, whatever its identifier (a web address too), and left out, as a
// missing file is: an external general entity's reference stays, empty. A
// web address the setting would read is reported as network access refused.
//
// What a level reads is also what a hostile document can make it read. An
// external parameter entity is read only where markup declarations stand
// (between declarations, at the start of the DTD or of a conditional
// section's content) unless the level is AllLocal, and only when its text is
// a sequence of whole markup declarations, which is checked before the
// parser reads any of it: a reference inside an entity's literal value, or
// anywhere else inside a declaration (a conditional section's keyword
// included), would turn the file's text into an entity's text (and so into
// the document, or into a system identifier and the message about it). Such
// a reference, and one to a file that is not DTD text, is an error (a fatal
// error when validating), is replaced by nothing, and the file is not read
// (or not handed on); after the first fatal error no external parameter
// entity is read. Where a reference stands is the parser's own state: the
// entity it is reading, and that entity's text read from its start. For
// that to hold, below AllLocal the replacement text of an internal parameter
// entity referenced between declarations must be whole markup declarations
// too, and one referenced inside a declaration may not open markup; either
// breach is a fatal error and the reference is replaced by nothing. An
// external DTD text in an encoding other than UTF-8, UTF-16 or one that
// keeps ASCII as it is (ISO-8859-n, Windows code pages), or larger than
// 64 MiB, counts as no DTD text: as the external subset it is read, but no
// external parameter entity referenced in it is (nor one whose name has
// characters beyond ASCII in a single-byte encoding); as a parameter entity
// it is refused. (What an entity resolver returns is read wherever it is
// referenced, as above; the references in it are judged as in any other
// DTD text.)
// Messages never quote a system identifier declared in an internal
// entity's text, as it may be built from entity text, never quote a
// refused entity's text; nor, in the text of an external entity or DTD, a
// name that begins a declaration, processing instruction, text declaration
// or reference where the text breaks a rule (an encoding name, a name with
// a colon, an unfinished processing instruction's target or entity
// declaration's name, an undeclared entity's name), nor the bytes there
// that are not UTF-8: such text may be the first bytes of whatever file the
// document named.
//
// Both parsers take it (setExternalLoading). Unset, a parser reads nothing
// external (None), as libxml2 and the libraries over it do by default, or,
// when validating, the external DTD subset and parameter entities
// (DtdAndParameterEntities), which validity needs. A level set explicitly
// holds whatever validation says.
// Thread contract: a plain value.

enum class ExternalLoading : unsigned char {
    // Nothing external is read: no DTD subset, no entity. Declared defaults,
    // attribute types and entities of an external DTD are missing.
    None,
    // The external DTD subset and external parameter entities, from local
    // files, the latter only where markup declarations stand; external
    // general entities are not read. A document cannot put a local file's
    // text into the tree or a message: at most it reads a file as DTD text,
    // where anything but declarations is an error.
    DtdAndParameterEntities,
    // Every external resource that is a local file: DTD subset, parameter
    // and general entities, wherever they are referenced. Only for documents
    // the application trusts as much as its own files.
    AllLocal
};
