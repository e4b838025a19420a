#pragma once

// Helpers shared by the model's tests: readable strings, exception codes and
// a few small fixture documents.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Node.hpp"

#include <functional>
#include <string>

namespace domtest {

// The units of a DOMString as UTF-8, with "<null>" for the null string.
std::string str(const DOMString& s);

// The code of the DOM_DOMException that `action` throws, or 0 when it
// throws nothing.
int codeOf(const std::function<void()>& action);

// The names of the children of `node`, joined by spaces ("a #text b").
std::string childNames(const DOM_Node& node);

// The document's tree serialised compactly: elements as <name a="v">...</name>,
// text as its data, CDATA as [data], comments as (data), entity references as
// &name{children}, processing instructions as ?target data?. Attributes in
// map order. Used to compare whole trees in one assertion.
std::string dump(const DOM_Node& node);

}  // namespace domtest
