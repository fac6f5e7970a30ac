#!/usr/bin/env bash
# What a developer types by hand is what CI checks: every command line of the development
# document's sh code blocks, and every line of the README's sh code blocks that builds or tests
# (one that starts with cmake or ctest), is a line that .ci/run runs, word for word (indentation
# aside).
#   readme_commands_test.sh CI_SCRIPT README DEVELOPMENT_DOCUMENT
set -euo pipefail
ci=$1
readme=$2
development=$3

# The lines of a document's sh code blocks.
sh_lines() {
  awk '/^```/ { in_block = !in_block && $0 == "```sh"; next } in_block { sub(/^[[:space:]]+/, ""); print }' "$1"
}
commands=$(sh_lines "$development"; sh_lines "$readme" | grep -E '^(cmake|ctest) ' || true)
if [[ -z "$commands" ]]; then
  echo "no commands found in $development"
  exit 1
fi

# Lines are compared without their indentation: .ci/run's steps are functions. A command that
# .ci/run holds as a string in single quotes (the Quick start's) counts as run too.
ci_lines=$(sed 's/^[[:space:]]*//' "$ci")
missing=0
while IFS= read -r line; do
  if ! grep -qxF -- "$line" <<<"$ci_lines" && ! grep -qF -- "'$line'" "$ci"; then
    echo "the documents show a line that .ci/run does not run: $line"
    missing=1
  fi
done <<<"$commands"
if ((missing)); then
  exit 1
fi
echo "the documents' $(wc -l <<<"$commands") build and development command lines are all in .ci/run"
