// Anchor for the shared library; the layers are linked in whole.
