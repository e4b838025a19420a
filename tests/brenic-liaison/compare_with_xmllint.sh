#!/usr/bin/env bash
# Compares check's well-formedness verdict and exit status with xmllint
# --noout's for every file below the given folders.
#   compare_with_xmllint.sh TOOL KNOWN FOLDER...
# xmllint --noout reads nothing external, so check runs with --external
# none. A file is well-formed for xmllint when it exits 0 and reports no
# namespace error (xmllint reports those and still exits 0; with namespaces
# on, the tool's parser stops at them), for the tool when its verdict (the
# verdict (its last line on standard output) starts with "well-formed". The
# exit statuses must agree too: a document whose DTD is not read is
# well-formed for check, status 0, as for xmllint. KNOWN lists the files on
# which the two are known to disagree, in verdict or status, one path
# (relative to the root of the repository, which is the parent of the first
# FOLDER) and its reason a line. Prints each disagreement and a summary; exits 1 when the
# disagreements are not exactly the known ones, 77 (skipped) when xmllint is
# not installed.
set -u
tool=$1
known=$2
shift 2
if ! command -v xmllint > /dev/null; then
  echo "xmllint is not installed (Debian: libxml2-utils): comparison skipped"
  exit 77
fi
folders=()
for folder in "$@"; do
  folders+=("$(cd "$folder" && pwd)")
done
root=$(dirname "${folders[0]}")
files=0
agree=0
unexpected=0
while IFS= read -r -d '' file; do
  files=$((files + 1))
  messages=$(xmllint --noout "$file" 2>&1)
  their_status=$?
  if [[ $their_status -eq 0 && "$messages" != *": namespace error :"* ]]; then
    theirs="well-formed"
  else
    theirs="not well-formed"
  fi
  theirs="$theirs, status $their_status"
  verdict=$("$tool" check --external none "$file" 2> /dev/null)
  our_status=$?
  verdict=${verdict##*$'\n'}
  case "$verdict" in
    "not well-formed"*) ours="not well-formed" ;;
    "well-formed"*) ours="well-formed" ;;
    *) ours="no verdict ($verdict)" ;;
  esac
  ours="$ours, status $our_status"
  relative=${file#"$root"/}
  reason=$(awk -v f="$relative" '$1 == f { $1 = ""; sub(/^ /, ""); print; exit }' "$known")
  if [[ "$ours" == "$theirs" ]]; then
    agree=$((agree + 1))
    if [[ -n "$reason" ]]; then
      echo "now agree, remove from $(basename "$known"): $relative"
      unexpected=$((unexpected + 1))
    fi
  elif [[ -n "$reason" ]]; then
    echo "known disagreement: $relative: xmllint $theirs, brenic-liaison $ours ($reason)"
  else
    echo "disagree: $relative: xmllint $theirs, brenic-liaison $ours"
    unexpected=$((unexpected + 1))
  fi
done < <(find "${folders[@]}" -type f -print0 | sort -z)
echo "$files files, $agree agree, $((files - agree)) disagree ($unexpected not known)"
[[ $files -gt 0 && $unexpected -eq 0 ]]
