#!/bin/sh
# make_records.sh [MEGABYTES]: writes to standard output a record-like XML
# document of about MEGABYTES MB (20 unless given), in the shape of
# bench_parse's record document: many small elements with attributes, short
# texts, a comment per record and an internal-subset entity referenced in
# every record. Deterministic, so that every run measures the same bytes:
#   bench/make_records.sh 20 > /tmp/records.xml
#   build/tools/brenic-liaison/brenic-liaison stats --mode mapping /tmp/records.xml
exec awk -v megabytes="${1:-20}" '
function words(count,   i, s) {
    s = ""
    for (i = 0; i < count; ++i) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        s = s (i > 0 ? " " : "") word[int(seed / 65536) % nwords]
    }
    return s
}
function below(n) {
    seed = (seed * 1103515245 + 12345) % 2147483648
    return int(seed / 65536) % n
}
BEGIN {
    nwords = split("the quick brown fox jumps over lazy dog parser element attribute value " \
                   "tree walk river stone morning letter harbour window garden silence lamp " \
                   "road question answer between under because although early late", w, " ")
    for (i = 1; i <= nwords; ++i) word[i - 1] = w[i]
    split("open shipped closed held", status, " ")
    seed = 42
    target = megabytes * 1024 * 1024
    head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE catalog [\n" \
           "<!ENTITY supplier \"Northwind Wholesale Supply Cooperative\">\n]>\n<catalog>\n"
    printf "%s", head
    size = length(head)
    for (n = 1; size < target; ++n) {
        record = "<!-- record " n " -->\n" \
            "<record id=\"r" n "\" kind=\"order\" status=\"" status[below(4) + 1] \
            "\" priority=\"" below(5) "\">\n" \
            " <customer ref=\"c" below(100000) "\">" words(2) "</customer>\n" \
            " <item sku=\"A-" below(10000) "\" qty=\"" (1 + below(9)) "\">" words(3) "</item>\n" \
            " <price currency=\"EUR\">" below(100000) / 100 "</price>\n" \
            " <supplier>&supplier;</supplier>\n" \
            " <note>" words(4) "</note>\n" \
            "</record>\n"
        printf "%s", record
        size += length(record)
    }
    printf "</catalog>\n"
}'
