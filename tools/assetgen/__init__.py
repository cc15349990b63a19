"""Generators for every game asset: atlases, fonts, sounds, music and hit outlines.

Everything here is deterministic: fixed seeds, no timestamps, sorted outputs, so a re-run
writes the same bytes.
"""
