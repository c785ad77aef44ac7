"""The project's own tools; run the Python ones from the repository's root with -m."""
