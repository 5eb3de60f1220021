// Placeholder until the first class of this library lands.
int coreZKAnchor = 0;
