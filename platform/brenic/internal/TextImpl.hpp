#pragma once

// TextImpl: a text node or a CDATA section (same layout as
// CharacterDataImpl; the kind tells them apart).

#include "platform/brenic/internal/CharacterDataImpl.hpp"

class TextImpl : public CharacterDataImpl {};
