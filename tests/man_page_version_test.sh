#!/usr/bin/env bash
# The version is written once, in project(VERSION): the page in the tree names none, and the
# page the build installs is the same page with "songlist VERSION" in the .TH footer field.
#   man_page_version_test.sh SOURCE_PAGE BUILT_PAGE VERSION
set -euo pipefail
source_page=$1
built_page=$2
version=$3

source_title=$(head -n 1 "$source_page")
built_title=$(head -n 1 "$built_page")
if [[ ! "$source_title" =~ ^\.TH\ SONGLIST\ 1\ [^\ ]+\ \"songlist\"\  ]]; then
  echo "the page in the tree must name no version in .TH (the build fills it in): $source_title"
  exit 1
fi
expected_title=${source_title/\"songlist\"/\"songlist $version\"}
if [[ "$built_title" != "$expected_title" ]]; then
  echo "the built page's .TH is:  $built_title"
  echo "project(VERSION) gives:  $expected_title"
  exit 1
fi
if ! cmp -s <(tail -n +2 "$source_page") <(tail -n +2 "$built_page"); then
  echo "the built page differs from the tree's beyond its .TH line"
  exit 1
fi
if command -v groff >/dev/null; then
  footer=$(groff -man -Tascii -P-cbou "$built_page" 2>/dev/null | grep -v '^ *$' | tail -n 1)
  if [[ "$footer" != "songlist $version "* ]]; then
    echo "the rendered footer does not start with the version: $footer"
    exit 1
  fi
fi
echo "manual page footer: songlist $version"
