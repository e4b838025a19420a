<?xml version="1.0"?>
<!-- The sample catalog as a small HTML table; $currency picks the prices shown. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:c="urn:example:catalog" xmlns:dc="http://purl.org/dc/elements/1.1/"
                exclude-result-prefixes="c dc">
  <xsl:output method="html" encoding="US-ASCII"/>
  <xsl:param name="currency" select="'EUR'"/>
  <xsl:template match="/c:catalog">
    <html>
      <head><title>Catalog</title></head>
      <body>
        <table>
          <xsl:apply-templates select="c:book[c:price/@currency = $currency]"/>
        </table>
      </body>
    </html>
  </xsl:template>
  <xsl:template match="c:book">
    <tr><td><xsl:value-of select="dc:title"/></td><td><xsl:value-of select="c:price"/></td></tr>
  </xsl:template>
</xsl:stylesheet>
