#!/usr/bin/env python3
"""Describe what this script does."""

import argparse
import sys


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    args = parser.parse_args(argv)
    {|}
    return 0


if __name__ == "__main__":
    sys.exit(main())
