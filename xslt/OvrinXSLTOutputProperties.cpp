#include "xslt/OvrinXSLTOutputProperties.hpp"
