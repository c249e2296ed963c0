// Anchor for the precompiled Qt headers shared by every target.
