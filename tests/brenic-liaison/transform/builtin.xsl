<?xml version="1.0"?>
<!-- Only the built-in template rules: the result is the source's text. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"/>
