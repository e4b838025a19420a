#!/usr/bin/env bash
# bench_tool_rss.sh TOOL [MEGABYTES]: the peak resident memory of the tool's
# tree commands over a generated record file of about MEGABYTES MB (200
# unless given, written by make_records.sh to the temporary folder and
# removed afterwards), each against xmllint doing the same work:
#   outline                  against xmllint --noout
#   xpath 'count(//*)'       against xmllint --xpath 'count(//*)'
# Peaks are measured by /usr/bin/time -v (Debian: time). Prints each peak,
# then one line "ratio NAME DOC X" per command, ours over xmllint's.
set -euo pipefail
tool=$1
megabytes=${2:-200}
for program in /usr/bin/time xmllint; do
  if ! command -v "$program" > /dev/null; then
    echo "bench_tool_rss: $program is not installed (tools/install-deps.sh installs it)" >&2
    exit 1
  fi
done
tmp=${TMPDIR:-/tmp}
records=$(mktemp "$tmp/brenic-records-XXXXXX.xml")
report=$(mktemp "$tmp/brenic-rss-XXXXXX.txt")
trap 'rm -f "$records" "$report"' EXIT
sh "$(dirname "$0")/make_records.sh" "$megabytes" > "$records"

# peak COMMAND...: the command's peak resident set in kB; the command must
# succeed.
peak() {
  if ! /usr/bin/time -v -o "$report" "$@" > /dev/null 2>&1; then
    echo "bench_tool_rss: failed: $*" >&2
    exit 1
  fi
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$report"
}

doc="${megabytes}mb"
lint_noout=$(peak xmllint --noout "$records")
outline=$(peak "$tool" outline "$records")
lint_xpath=$(peak xmllint --xpath 'count(//*)' "$records")
xpath=$(peak "$tool" xpath 'count(//*)' "$records")
echo "peak RSS over $doc: xmllint --noout ${lint_noout} kB, outline ${outline} kB," \
  "xmllint --xpath ${lint_xpath} kB, xpath ${xpath} kB"
awk -v ours="$outline" -v theirs="$lint_noout" -v doc="$doc" \
  'BEGIN { printf "ratio tool-outline-rss %s %.2f\n", doc, ours / theirs }'
awk -v ours="$xpath" -v theirs="$lint_xpath" -v doc="$doc" \
  'BEGIN { printf "ratio tool-xpath-rss %s %.2f\n", doc, ours / theirs }'
