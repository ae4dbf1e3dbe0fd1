"""Compiles a forms source to IFR, string packages and default values; see README.md."""
