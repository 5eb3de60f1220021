// Placeholder until the first class of the client lands.
int zelkaraAnchor = 0;
