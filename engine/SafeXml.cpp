/*
 * Parses a memory buffer into a libxml2 tree through a parser context whose handlers for entity
 * declarations and the external subset are replaced by empty functions. The caller gets a complete
 * well-formed tree or null.
 */
#include "engine/SafeXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>

namespace eng {

namespace {

void ignoreEntityDecl(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}
void ignoreUnparsedEntityDecl(void*, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void ignoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

}  // namespace

xmlDoc* readXmlSafely(const char* data, size_t length) {
    // The parser takes the length as an int, so a larger size would not survive the cast.
    if (!data || length == 0 || length > static_cast<size_t>(INT_MAX)) return nullptr;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(data, static_cast<int>(length));
    if (!ctxt) return nullptr;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // This context's own handler table: no entity is ever declared, no
    // external subset is read.
    ctxt->sax->entityDecl = ignoreEntityDecl;
    ctxt->sax->unparsedEntityDecl = ignoreUnparsedEntityDecl;
    ctxt->sax->externalSubset = ignoreExternalSubset;
    xmlParseDocument(ctxt);
    xmlDoc* doc = ctxt->myDoc;
    bool ok = ctxt->wellFormed != 0;
    // Detached from the context, so the tree's lifetime is decided below.
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    // A malformed document can leave a partial tree behind; it is freed here.
    if (!ok && doc) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

}  // namespace eng
