#!/usr/bin/env bash
# Every command line that the README's Development section shows is a line that .ci/run runs,
# word for word (indentation aside), so that what a developer types by hand is what CI checks.
#   readme_commands_test.sh README CI_SCRIPT
set -euo pipefail
readme=$1
ci=$2

# The lines of the sh code blocks from "## Development" up to the next section.
commands=$(awk '
  /^## / { in_section = ($0 == "## Development") }
  in_section && /^```/ { in_block = !in_block && $0 == "```sh"; next }
  in_section && in_block { sub(/^[[:space:]]+/, ""); print }
' "$readme")
if [[ -z "$commands" ]]; then
  echo "no commands found in the README's Development section"
  exit 1
fi

# Lines are compared without their indentation: .ci/run's steps are functions.
ci_lines=$(sed 's/^[[:space:]]*//' "$ci")
missing=0
while IFS= read -r line; do
  if ! grep -qxF -- "$line" <<<"$ci_lines"; then
    echo "the README shows a line that .ci/run does not run: $line"
    missing=1
  fi
done <<<"$commands"
if ((missing)); then
  exit 1
fi
echo "the README's $(wc -l <<<"$commands") development command lines are all in .ci/run"
