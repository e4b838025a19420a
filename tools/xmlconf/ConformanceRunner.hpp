#pragma once

// ConformanceRunner: runs one conformance case with the Brenic DOM parser
// and judges it.
//
// - not-wf: parsed without validation; passes when the parse reports a
//   fatal error.
// - valid: parsed with validation; passes when neither an error nor a
//   fatal error is reported (warnings do not count) and, when the case has
//   an OUTPUT file, the document's canonical form equals that file byte
//   for byte.
// - invalid: parsed with validation; passes when there is no fatal error
//   and at least one error.
// - error: parsed with validation; the outcome is recorded, not judged.
// Cases that an XML 1.0 fifth edition processor does not run are skipped.
// Namespace processing is on unless the case says NAMESPACE="no"; white
// space in element content is kept, as the canonical form wants.
//
// A runner made with a bridge mode (BUILD or MAPPING) parses each case
// through a BrenicParserLiaison that makes its documents in that mode, and
// writes the canonical form by walking the node interface
// (NodeCanonicalWriter); the verdicts of the three ways must agree, case by
// case, for the bridges to present every document exactly.
//
// Thread-safety: run() keeps no state between calls; one runner per thread.

#include <string>

#include "tools/xmlconf/ConformanceTest.hpp"

struct ConformanceResult {
    enum Verdict { PASSED, FAILED, SKIPPED, RECORDED };
    Verdict verdict = FAILED;
    // Why it failed or was skipped, or what an error case reported.
    std::string reason;
};

class ConformanceRunner {
public:
    // How a case is parsed and its canonical form written: with the DOM
    // parser and its handles, or through the liaison and the node interface
    // with the bridge tree built at once or made as it is reached.
    enum Through { DIRECT, BUILD, MAPPING };

    explicit ConformanceRunner(Through through = DIRECT) : m_through(through) {}

    ConformanceResult run(const ConformanceTest& test) const;

private:
    Through m_through;
};
