<?xml version="1.0"?>
<!-- Top-level parameters, xsl:message, and a mode to start in. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:param name="n" select="1"/>
  <xsl:param name="s" select="'none'"/>
  <xsl:template match="/">
    <xsl:message>s is <xsl:value-of select="$s"/></xsl:message>
    <xsl:value-of select="concat($n * 2, ' ', $s)"/>
  </xsl:template>
  <xsl:template match="/" mode="m">mode m: <xsl:value-of select="count(//*)"/></xsl:template>
</xsl:stylesheet>
