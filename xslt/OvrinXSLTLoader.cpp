/*
 * Defines the loader interface's virtual destructor out of line, in one translation unit.
 */
#include "xslt/OvrinXSLTLoader.hpp"

OvrinXSLTLoader::~OvrinXSLTLoader() = default;
