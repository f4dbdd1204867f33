/* The shared library is made of varnodoc_core; this unit only gives it a source. */
