select strArticleName, strDirectory, strDatetime, strStatus from tHistory order by intId
