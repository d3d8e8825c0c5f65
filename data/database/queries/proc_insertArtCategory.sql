insert or ignore into tArtCategory (intDirCatId, intArtId) values (?, ?)
