#!/usr/bin/env bash
# Describe what this script does.
set -euo pipefail
IFS=$'\n\t'

main() {
    {|}
}

main "$@"
