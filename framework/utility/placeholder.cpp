// Replaced as the utility library fills in.
